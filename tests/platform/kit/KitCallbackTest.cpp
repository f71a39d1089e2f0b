/*
 * Checks when and in what order the kit calls its listeners: for start, init errors, pause,
 * tracking status and the update of each frame. A test registers listeners, sets what the
 * simulated kit should observe, runs frames and compares the journal that the listeners write. A
 * journal entry ends in @3 when the call came in the kit's step of a frame, @4 in a behaviour's
 * Update and @0 outside a frame, such as straight from a registration. The remaining tests cover
 * active trackables, extended tracking and the camera pose.
 */
#include <gtest/gtest.h>

#include "platform/engine/Object.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/kit/ImageTargetComponent.h"
#include "platform/kit/KitArManager.h"
#include "platform/kit/KitTrackerManager.h"
#include "tests/platform/kit/KitTestSupport.h"

namespace kittest {
namespace {

using engine::Engine;
using Strings = std::vector<std::string>;

class KitCallbackTest : public KitTest {};

// An error code of 0 means that the start succeeds; another value makes it fail with that code
// once the start time is reached.
kit::KitSettings Settings(float startAt, int initError = 0) {
    kit::KitSettings settings;
    settings.startAt = startAt;
    settings.initError = initError;
    return settings;
}

TEST_F(KitCallbackTest, InitErrorIsCalledAtOnceOnlyWhenTheFailureIsAlreadyRecorded) {
    // A start time of 0 puts the failure in the very first frame, so the listener below is still
    // registered before it.
    kit::Kit::Configure(Settings(0.0f, 3));
    auto kitBehaviour = AddKit();
    auto early = AddListener("Early");
    kitBehaviour->RegisterInitErrorCallback(early, &Listener::OnInitError);
    EXPECT_TRUE(Journal().empty()) << "nothing has failed yet";

    Engine::RunFrame();
    EXPECT_EQ(Journal(), Strings({"Early initError 3 @3"}));
    EXPECT_EQ(kit::Kit::initErrorCode(), 3);
    EXPECT_FALSE(kit::Kit::isStarted());

    // Emptied so that the next comparison sees only what the late registration causes.
    Journal().clear();
    auto late = AddListener("Late");
    kitBehaviour->RegisterInitErrorCallback(late, &Listener::OnInitError);
    EXPECT_EQ(Journal(), Strings({"Late initError 3 @0"})) << "called inside the registration";

    Journal().clear();
    // Further frames would show a retry or a repeated report.
    Engine::RunFrames(3);
    EXPECT_TRUE(Journal().empty()) << "the failure is reported once; the kit never starts";
}

TEST_F(KitCallbackTest, StartedIsCalledOnceAtTheStartTimeAndAtOnceWhenAlreadyStarted) {
    // The first frame runs at time 0, so with steps of 0.1 a start at 0.3 falls in the fourth
    // frame.
    Engine::SetTimeStep(0.1f);
    kit::Kit::Configure(Settings(0.3f));
    auto kitBehaviour = AddKit();
    auto early = AddListener("Early");
    kitBehaviour->RegisterKitStartedCallback(early, &Listener::OnStarted);

    Engine::RunFrames(3);  // times 0, 0.1, 0.2
    EXPECT_TRUE(Journal().empty());
    Engine::RunFrame();  // time 0.3
    EXPECT_EQ(Journal(), Strings({"Early started @3"}));

    auto late = AddListener("Late");
    kitBehaviour->RegisterKitStartedCallback(late, &Listener::OnStarted);
    // Two more frames show that neither listener is called again.
    Engine::RunFrames(2);
    EXPECT_EQ(Journal(), Strings({"Early started @3", "Late started @0"}));
}

TEST_F(KitCallbackTest, PauseIsNeverCalledAtRegistrationAndFollowsTheApp) {
    auto kitBehaviour = AddKit();
    auto listener = AddListener("L");
    Engine::RunFrame();  // the kit starts
    Engine::SetApplicationPaused(true);
    // The app is already paused but no frame has run since, so the kit has yet to notice. The
    // report comes in the next frame's kit step.
    kitBehaviour->RegisterPauseCallback(listener, &Listener::OnPaused);
    EXPECT_TRUE(Journal().empty()) << "not even while the app is paused";

    Engine::RunFrame();
    Engine::SetApplicationPaused(false);
    Engine::RunFrame();
    EXPECT_EQ(Journal(), Strings({"L paused @3", "L resumed @3"}));
}

TEST_F(KitCallbackTest, AKitThatHasNotStartedReportsNoPause) {
    // The start time lies far beyond the two frames run here, so the kit stays unstarted
    // throughout.
    kit::Kit::Configure(Settings(10.0f));
    auto kitBehaviour = AddKit();
    auto listener = AddListener("L");
    kitBehaviour->RegisterPauseCallback(listener, &Listener::OnPaused);
    Engine::SetApplicationPaused(true);
    Engine::RunFrame();
    Engine::SetApplicationPaused(false);
    Engine::RunFrame();
    EXPECT_TRUE(Journal().empty());
}

TEST_F(KitCallbackTest, StatusHandlerGetsTheCurrentStatusAtRegistrationThenEachChange) {
    AddKit();
    auto target = AddTarget("Poster");
    // An observed status is only noted here; the target takes it over in the next frame.
    kit::Kit::SetObservedStatus("Poster", kit::Tracked);
    Engine::RunFrame();
    ASSERT_EQ(target->CurrentStatus(), kit::Tracked);

    auto first = AddListener("A");
    auto second = AddListener("B");
    // A handler that joins late is told the current status as a change from 0, so it needs no
    // separate query to catch up.
    target->RegisterStatusHandler(first);
    target->RegisterStatusHandler(second);
    EXPECT_EQ(Journal(), Strings({"A status 0->3 @0", "B status 0->3 @0"}));

    Journal().clear();
    kit::Kit::SetObservedStatus("Poster", kit::NotFound);
    // The second frame brings no new change and must therefore add no entry.
    Engine::RunFrames(2);
    EXPECT_EQ(Journal(), Strings({"A status 3->0 @3", "B status 3->0 @3"})) << "reported once, in order";
}

TEST_F(KitCallbackTest, StatusReportsArriveInTheKitStepBeforeTheBehavioursUpdate) {
    AddKit();
    auto target = AddTarget("Poster");
    auto listener = AddListener("L");
    target->RegisterStatusHandler(listener);
    // Registration has already reported the current status, and that entry is not part of this
    // test.
    Journal().clear();
    listener->noteUpdate = true;
    kit::Kit::SetObservedStatus("Poster", kit::Detected);
    Engine::RunFrame();
    EXPECT_EQ(Journal(), Strings({"L status 0->2 @3", "L Update @4"}));
}

TEST_F(KitCallbackTest, CallbacksOfDestroyedTargetsAreSkipped) {
    auto kitBehaviour = AddKit();
    auto target = AddTarget("Poster");
    auto doomed = AddListener("Doomed");
    auto kept = AddListener("Kept");
    target->RegisterStatusHandler(doomed);
    target->RegisterStatusHandler(kept);
    // Both listeners are registered for every kind of callback, so each list is checked for
    // skipping the destroyed one.
    for (const auto& l : {doomed, kept}) {
        kitBehaviour->RegisterKitStartedCallback(l, &Listener::OnStarted);
        kitBehaviour->RegisterTrackablesUpdatedCallback(l, &Listener::OnUpdated);
        kitBehaviour->RegisterPauseCallback(l, &Listener::OnPaused);
    }
    // The object is destroyed at once and nothing is unregistered, so its entries are still in the
    // lists when the kit goes through them.
    engine::Object::DestroyImmediate(doomed->gameObject());
    Journal().clear();

    kit::Kit::SetObservedStatus("Poster", kit::Tracked);
    Engine::RunFrame();
    Engine::SetApplicationPaused(true);
    Engine::RunFrame();
    // The first three entries come from one frame and fix the order within it: started, then
    // status changes, then the updated callback. The pause follows in the second frame.
    EXPECT_EQ(Journal(), Strings({"Kept started @3", "Kept status 0->3 @3", "Kept updated @3", "Kept paused @3"}));
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(KitCallbackTest, UnregisteringMatchesTargetAndMethod) {
    auto kitBehaviour = AddKit();
    auto a = AddListener("A");
    auto b = AddListener("B");
    kitBehaviour->RegisterTrackablesUpdatedCallback(a, &Listener::OnUpdated);
    kitBehaviour->RegisterTrackablesUpdatedCallback(b, &Listener::OnUpdated);
    kitBehaviour->RegisterKitStartedCallback(a, &Listener::OnStarted);
    // Only the pair of listener and method is removed: A keeps its started callback and B keeps
    // its updated callback.
    kitBehaviour->UnregisterTrackablesUpdatedCallback(a, &Listener::OnUpdated);
    kitBehaviour->UnregisterTrackablesUpdatedCallback(a, &Listener::OnUpdated);  // not there: no change
    Engine::RunFrame();
    EXPECT_EQ(Journal(), Strings({"A started @3", "B updated @3"}));
}

TEST_F(KitCallbackTest, AThrowingHandlerIsLoggedAndTheNextOneStillRuns) {
    AddKit();
    auto target = AddTarget("Poster");
    auto failing = AddListener("Failing");
    auto kept = AddListener("Kept");
    target->RegisterStatusHandler(failing);
    target->RegisterStatusHandler(kept);
    // Switched on only after registering, because the registration itself calls the handler.
    failing->throwOnStatus = true;
    Journal().clear();
    kit::Kit::SetObservedStatus("Poster", kit::Tracked);
    Engine::RunFrame();
    // The failing handler writes its entry before it throws, so both appear here.
    EXPECT_EQ(Journal(), Strings({"Failing status 0->3 @3", "Kept status 0->3 @3"}));
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_NE(ErrorLines()[0].find("NullReferenceException"), std::string::npos) << ErrorLines()[0];
}

TEST_F(KitCallbackTest, ADisabledKitHoldsItsReportsUntilEnabledAgain) {
    auto kitBehaviour = AddKit();
    auto target = AddTarget("Poster");
    auto listener = AddListener("L");
    target->RegisterStatusHandler(listener);
    kitBehaviour->RegisterTrackablesUpdatedCallback(listener, &Listener::OnUpdated);
    // Lets the kit start while enabled, so what follows tests disabling and not a delayed start.
    Engine::RunFrame();
    Journal().clear();

    kitBehaviour->set_enabled(false);
    kitBehaviour->RegisterPauseCallback(listener, &Listener::OnPaused);
    // Detected is never reported: it is replaced by Tracked before the kit is enabled again.
    kit::Kit::SetObservedStatus("Poster", kit::Detected);
    Engine::RunFrames(3);
    EXPECT_TRUE(Journal().empty());
    Engine::SetApplicationPaused(true);
    Engine::RunFrame();
    Engine::SetApplicationPaused(false);
    Engine::RunFrame();
    EXPECT_EQ(Journal(), Strings({"L paused @3", "L resumed @3"})) << "pause and resume still come";
    Journal().clear();
    kit::Kit::SetObservedStatus("Poster", kit::Tracked);

    // The comparison is with the last reported status, so the change reads 0->3 and not 2->3.
    kitBehaviour->set_enabled(true);
    Engine::RunFrame();
    EXPECT_EQ(Journal(), Strings({"L status 0->3 @3", "L updated @3"})) << "only the latest status";
}

TEST_F(KitCallbackTest, AStoppedObjectTrackerReportsNoStatusButTheKitStillUpdates) {
    auto kitBehaviour = AddKit();
    auto target = AddTarget("Poster");
    auto listener = AddListener("L");
    target->RegisterStatusHandler(listener);
    kitBehaviour->RegisterTrackablesUpdatedCallback(listener, &Listener::OnUpdated);
    // Trackers can be fetched only after the start, so the pointer is taken again below once a
    // frame has run.
    EXPECT_EQ(kit::KitTrackerManager::Instance().TrackerOfType<kit::ObjectTracker>(), nullptr)
        << "no tracker before the kit starts";
    Engine::RunFrame();
    auto tracker = kit::KitTrackerManager::Instance().TrackerOfType<kit::ObjectTracker>();
    ASSERT_NE(tracker, nullptr);
    ASSERT_TRUE(tracker->IsActive());
    // Stopping the tracker holds back status changes only; the updated callback belongs to the kit
    // and keeps coming each frame.
    tracker->Stop();
    Journal().clear();

    kit::Kit::SetObservedStatus("Poster", kit::Tracked);
    Engine::RunFrame();
    EXPECT_EQ(Journal(), Strings({"L updated @3"}));
    EXPECT_TRUE(tracker->Start());
    // The status observed while the tracker was stopped is still pending and is delivered in the
    // first frame after the restart, ahead of that frame's update.
    Engine::RunFrame();
    EXPECT_EQ(Journal(), Strings({"L updated @3", "L status 0->3 @3", "L updated @3"}));
}

TEST_F(KitCallbackTest, ActiveTrackablesAreThoseInView) {
    AddKit();
    auto poster = AddTarget("Poster");
    auto box = AddTarget("Box");
    auto mug = AddTarget("Mug");
    // Status4 counts as in view just like Detected, while Undefined does not, which leaves two of
    // the three targets.
    kit::Kit::SetObservedStatus("Poster", kit::Status4);
    kit::Kit::SetObservedStatus("Box", kit::Undefined);
    kit::Kit::SetObservedStatus("Mug", kit::Detected);
    Engine::RunFrame();
    const auto active = kit::KitTrackerManager::Instance().GetStateManager().ActiveTrackables();
    ASSERT_EQ(active.size(), 2u);
    // The result keeps the order in which the targets were added, with the box left out.
    EXPECT_TRUE(active[0] == poster);
    EXPECT_TRUE(active[1] == mug);
}

TEST_F(KitCallbackTest, ImageTargetsTakeTheirExtendedTrackingFromTheSceneAndCanRefuse) {
    auto component = engine::GameObject::Create("Poster")->AddComponent<kit::ImageTargetComponent>();
    // The flag has to be set before the image target is fetched, as the target is expected to have
    // taken it over by then.
    component->extendedTracking = true;
    auto target = component->ImageTarget();
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(target->isExtendedTracking());
    EXPECT_TRUE(target->StopExtendedTracking());
    EXPECT_FALSE(target->isExtendedTracking());
    // With refusal on, starting answers false and leaves tracking off, so callers must look at the
    // result.
    target->SetExtendedTrackingRefused(true);
    EXPECT_FALSE(target->StartExtendedTracking());
    EXPECT_FALSE(target->isExtendedTracking());
}

TEST_F(KitCallbackTest, CameraPoseMovesTheRigToLookAtThePoint) {
    EXPECT_FALSE(kit::Kit::SetCameraPose({0, 1, 0}, {0, 0, 0})) << "no rig in the scene";
    auto rig = engine::GameObject::Create("ARCamera")->AddComponent<kit::CameraRig>();
    ASSERT_TRUE(kit::KitArManager::Instance().ArCameraRig() == rig);
    // Looking from (0, 2, 0) to the origin gives the direction (0, -2, 0), or (0, -1, 0) at unit
    // length. It is parallel to the vertical axis, the case in which a look-at rotation cannot
    // take its sideways axis from world up.
    ASSERT_TRUE(kit::Kit::SetCameraPose({0, 2, 0}, {0, 0, 0}));
    const auto position = rig->transform()->position();
    const auto forward = rig->transform()->forward();
    EXPECT_NEAR(position.y, 2.0f, 1e-5f);
    EXPECT_NEAR(forward.x, 0.0f, 1e-4f);
    EXPECT_NEAR(forward.y, -1.0f, 1e-4f);
    EXPECT_NEAR(forward.z, 0.0f, 1e-4f);
}

}  // namespace
}  // namespace kittest
