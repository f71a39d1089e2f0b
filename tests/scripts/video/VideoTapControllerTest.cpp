// The tap control of the video planes over the fake entry functions: the
// tap rule in each mode and player state, which plane a tap picks, and the
// double tap's return to portrait.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/kit/Kit.h"
#include "platform/kit/KitArManager.h"
#include "scripts/ar/ArOptionsController.h"
#include "scripts/flow/TouchGestures.h"
#include "scripts/video/VideoTapController.h"
#include "tests/scripts/video/VideoSceneFixture.h"

using engine::Screen;
using engine::ScreenOrientation;
using engine::Vector3;
using scripts::VideoTapController;
using videotest::NameOf;
using videotest::Plane;

namespace {

// The centre works out to (240, 400). Tests that need a miss tap at (10, 10) instead, far off the
// camera's axis, on which the planes lie.
constexpr int kWidth = 480;
constexpr int kHeight = 800;
// The screen's centre, where the camera's axis meets the screen.
const Vector3 kCentre{kWidth / 2.0f, kHeight / 2.0f, 0};

// The tests raise the static gesture events as real touches would and read the outcome from the
// fake player's call log, the plane icons and PickedVideo(). Players are numbered from 1 in the
// order a test creates its planes, and the expected call strings rely on that.
class TapTest : public videotest::FakeSceneTest {
protected:
    // Besides gtest, the table tests call this by hand for each case after resetting the engine,
    // so it has to rebuild everything the tests use. The gestures are reset before the controller
    // exists, because their handler lists are static and would otherwise keep handlers of an
    // earlier controller.
    void SetUp() override {
        FakeSceneTest::SetUp();
        // Eight frames of 0.125 s add up to exactly one second, the span RunPastFullscreenStart
        // covers.
        engine::Engine::SetTimeStep(0.125f);
        scripts::TouchGestures::ResetToInitialState();
        Screen::Configure(kWidth, kHeight, 326);
        Screen::set_orientation(ScreenOrientation::Portrait);
        // The AR camera at the origin looks along +Z.
        auto rig = engine::GameObject::Create("ARCamera");
        // Picking finds its camera through this rig, so destroying the rig's object leaves the
        // scene without a camera for taps.
        rig->AddComponent<kit::CameraRig>();
        rig->AddComponent<engine::Camera>();
        // The controller subscribes to the gestures in its Start, not here. A test that raises a
        // gesture must run a frame first, directly or through BringToRunning, or nothing would be
        // listening.
        tap = engine::GameObject::Create("Tap")->AddComponent<VideoTapController>();
    }
    // Handlers and platform are static state that outlives a test. The platform goes back to
    // iPhone because one test switches to the editor, where a hit logs an extra warning.
    void TearDown() override {
        scripts::TouchGestures::ResetToInitialState();
        engine::Application::SetPlatform(engine::RuntimePlatform::IPhonePlayer);
        FakeSceneTest::TearDown();
    }

    // A plane facing the camera at distance `z` on its axis, with its own
    // collider.
    Plane PlaneAt(float z, bool withCollider = true) {
        // A negative `z` puts the plane behind the camera: it is still listed and has a player,
        // but the ray cannot reach it. Without a collider the plane is listed too, yet can never
        // be hit.
        Plane p = AddPlane({});
        p.object->transform()->set_position({0, 0, z});
        if (withCollider) p.object->AddComponent<engine::BoxCollider>()->set_size({2, 2, 0.01f});
        return p;
    }

    // A single tap at the screen point, as the gestures report it.
    static void SingleTap(Vector3 at = kCentre) {
        // The event carries no position, so the pointer has to be moved before it is raised for
        // the handler to find the tap point in the input.
        engine::Input::InjectPointerMove({at.x, at.y});
        scripts::TouchGestures::onSingleTap.Raise();
    }

    // Keeps only the calls that change playback, in the order they were made; queries such as
    // GetCurrentPosition are dropped, so tests can compare whole lists.
    static std::vector<std::string> Commands() { return fakeplayer::CallsNamed({"Play", "Pause", "SeekTo", "Stop"}); }

    // Runs frames until the full-screen play is seen (at most a second).
    static void RunPastFullscreenStart() {
        for (int i = 0; i < 8; ++i) Frames(1);
    }

    engine::Ref<VideoTapController> tap;
};

// --- the tap rule ------------------------------------------------------------

TEST_F(TapTest, OnTheTextureTheTapFollowsThePlayersOwnState) {
    // Play's arguments are the player, the full-screen flag and the start position. State 0 starts
    // at 0 although the player reports 2.5, while 1, 2 and 4 resume at 2.5. In state 3 the tapped
    // plane pauses only itself, and in the remaining states even the other playing plane is left
    // alone.
    const struct {
        int state;
        std::vector<std::string> commands;  // the tapped plane is player 1, a playing plane player 2
    } cases[] = {
        {0, {"Pause(2)", "Play(1, 0, 0)"}},
        {1, {"Pause(2)", "Play(1, 0, 2.5)"}},
        {2, {"Pause(2)", "Play(1, 0, 2.5)"}},
        {3, {"Pause(1)"}},
        {4, {"Pause(2)", "Play(1, 0, 2.5)"}},
        {5, {}},
        {6, {}},
        {7, {}},
        {8, {}},  // a state the list does not name
        {-1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("state " + std::to_string(c.state));
        // SetUp runs once per test, not per case, so each case clears the scene, the kit and the
        // fake player itself. Without this, planes of earlier cases would remain and the new ones
        // would not be players 1 and 2.
        engine::Engine::Reset();
        kit::Kit::Reset();
        kit::Kit::Install();
        fakeplayer::Reset();
        SetUp();
        Plane tapped = PlaneAt(5);
        Plane playing = PlaneAt(-5);  // behind the camera: never hit
        Frames(1);  // the controller's Start subscribes it
        // Both players report 4 for a frame, then only player 2 moves to 3. That leaves the second
        // surface recorded as playing on its texture and the first as ready.
        fakeplayer::Get(1).state = 4;
        fakeplayer::Get(2).state = 4;
        Frames(1);
        fakeplayer::Get(2).state = 3;
        Frames(1);
        ASSERT_EQ(playing.surface->State(), scripts::MediaState::PlayingOnTexture);
        // The plane's own copy still says ready: the rule asks the player.
        fakeplayer::Get(1).state = c.state;
        fakeplayer::Get(1).position = 2.5f;
        fakeplayer::ClearCalls();
        SingleTap();
        // The plane counts as picked in every state, including those where the tap sends no
        // command.
        EXPECT_EQ(tap->PickedVideo(), tapped.surface);
        EXPECT_EQ(Commands(), c.commands);
    }
}

TEST_F(TapTest, FullScreenModeAndTextureOnlyPlanesGoToFullScreenPlayback) {
    // `atTap` holds the commands sent inside the tap handler, `later` those of the frames that
    // follow. With the mode on, the tap pauses and rewinds, and Play(1, 1, 0) comes only in a
    // later frame. If the player cannot play full screen, both lists stay empty and the icon is
    // unchanged.
    const struct {
        const char* name;
        bool withOptions;
        bool fullscreenMode;
        int state;  // the player's state at the tap
        int playableOnTexture, playableFullscreen;
        std::vector<std::string> atTap;
        bool busy;
        std::vector<std::string> later;
    } cases[] = {
        {"mode on", true, true, 0, 1, 1, {"Pause(1)", "SeekTo(1, 0)"}, true, {"Play(1, 1, 0)"}},
        // The mode comes before the player's state: no plain pause.
        {"mode on, playing on its texture", true, true, 3, 1, 1, {"Pause(1)", "SeekTo(1, 0)"}, true, {"Play(1, 1, 0)"}},
        {"mode on, cannot play full screen", true, true, 0, 1, 0, {}, false, {}},
        {"mode on, playing, cannot play full screen", true, true, 3, 1, 0, {}, false, {}},
        {"mode off, cannot play on the texture", true, false, 0, 0, 1, {}, true, {"Play(1, 1, 0)"}},
        {"mode off, playing, cannot play on the texture", true, false, 3, 0, 1, {}, true, {"Play(1, 1, 0)"}},
        {"no options menu, mode counts as off", false, false, 0, 1, 1, {"Play(1, 0, 0)"}, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine::Reset();
        kit::Kit::Reset();
        kit::Kit::Install();
        fakeplayer::Reset();
        SetUp();
        // Without options there is no controller object at all, which is a different case from a
        // controller whose flag is false; both must lead to playback on the texture when the plane
        // allows it.
        if (c.withOptions) {
            auto options = engine::GameObject::Create("Options")->AddComponent<scripts::ArOptionsController>();
            options->fullscreenMode = c.fullscreenMode;
        }
        Plane p = PlaneAt(5);
        BringToRunning(p, 1, c.state);
        // A known starting icon makes the check below meaningful: "busy" can then only come from
        // the tap, and "play" means the tap left the icon alone.
        p.iconRenderer->material()->set_mainTexture(playIcon);
        fakeplayer::Get(1).playableOnTexture = c.playableOnTexture;
        fakeplayer::Get(1).playableFullscreen = c.playableFullscreen;
        fakeplayer::ClearCalls();
        SingleTap();
        EXPECT_EQ(Commands(), c.atTap);
        EXPECT_EQ(NameOf(p.IconTexture()), c.busy ? "busy" : "play");
        // Drops the calls made at the tap, so the second comparison sees only what the following
        // frames send.
        fakeplayer::ClearCalls();
        RunPastFullscreenStart();
        EXPECT_EQ(Commands(), c.later);
    }
}

// The planes to pause are those whose recorded state is playing on the
// texture; the position to resume at is read after they were paused.
TEST_F(TapTest, ResumePausesThePlanesRecordedAsPlayingThenReadsThePosition) {
    Plane tapped = PlaneAt(5);
    Plane recordedPlaying = PlaneAt(-5);  // behind the camera: never hit
    Plane nowPlaying = PlaneAt(-6);
    Frames(1);
    for (int id : {1, 2, 3}) fakeplayer::Get(id).state = 4;
    Frames(1);
    fakeplayer::Get(1).state = 1;
    fakeplayer::Get(2).state = 3;
    Frames(1);
    ASSERT_EQ(recordedPlaying.surface->State(), scripts::MediaState::PlayingOnTexture);
    ASSERT_EQ(nowPlaying.surface->State(), scripts::MediaState::Ready);
    // The players change without a frame: the planes' copies stay as they were.
    fakeplayer::Get(2).state = 1;
    // Records and players now disagree in both directions: plane 2 is recorded as playing but its
    // player reports 1, plane 3 is recorded as ready but its player reports 3. Pause(2) without a
    // Pause(3) shows that the record decides.
    fakeplayer::Get(3).state = 3;
    fakeplayer::Get(1).position = 1.5f;
    fakeplayer::ClearCalls();
    SingleTap();
    EXPECT_EQ(tap->PickedVideo(), tapped.surface);
    EXPECT_EQ(fakeplayer::CallsNamed({"Play", "Pause", "GetCurrentPosition"}),
              (std::vector<std::string>{"Pause(2)", "GetCurrentPosition(1)", "Play(1, 0, 1.5)"}));
}

// The camera that casts the ray is the first one on the rig's object or
// below it that is active; a camera on an inactive child is passed over.
TEST_F(TapTest, PickingUsesTheRigsFirstActiveCamera) {
    // The rig from SetUp has to go first, so that the manager can only find the one built here.
    engine::Object::DestroyImmediate(kit::KitArManager::Instance().ArCameraRig()->gameObject());
    auto rig = engine::GameObject::Create("ARCamera2");
    rig->AddComponent<kit::CameraRig>();
    auto lookingAway = engine::GameObject::Create("Away");
    lookingAway->transform()->SetParent(rig->transform(), false);
    // Half a turn about Y makes this camera look along -Z, so the plane at z = 5 is behind it. It
    // is attached before the other camera and therefore comes first in the search.
    lookingAway->transform()->set_localEulerAngles({0, 180, 0});
    lookingAway->AddComponent<engine::Camera>();
    auto lookingAtPlane = engine::GameObject::Create("Ahead");
    lookingAtPlane->transform()->SetParent(rig->transform(), false);
    lookingAtPlane->AddComponent<engine::Camera>();
    Plane p = PlaneAt(5);

    // A miss by the first active camera ends the pick; the second camera, which would hit, is not
    // tried.
    EXPECT_EQ(VideoTapController::PickVideo(kCentre), nullptr) << "the first camera looks away";
    lookingAway->SetActive(false);
    EXPECT_EQ(VideoTapController::PickVideo(kCentre), p.surface);
}

TEST_F(TapTest, ATapOnNothingDoesNothing) {
    Plane p = PlaneAt(5);
    BringToRunning(p, 1, 1);
    fakeplayer::ClearCalls();
    // In state 1 a hit would resume playback. The check uses the whole call log rather than
    // Commands(), so a miss may not even query a player.
    SingleTap({10, 10, 0});
    EXPECT_EQ(tap->PickedVideo(), nullptr);
    EXPECT_EQ(fakeplayer::Calls(), std::vector<std::string>{});
}

TEST_F(TapTest, AMissAfterAHitForgetsThePickedPlane) {
    Plane p = PlaneAt(5);
    BringToRunning(p, 1, 1);
    SingleTap();
    ASSERT_EQ(tap->PickedVideo(), p.surface);
    SingleTap({10, 10, 0});
    EXPECT_EQ(tap->PickedVideo(), nullptr);
}

TEST_F(TapTest, InsideTheEditorAHitIsAlsoReportedAsAWarning) {
    engine::Application::SetPlatform(engine::RuntimePlatform::OSXEditor);
    Plane p = PlaneAt(5);
    BringToRunning(p, 1, 1);
    // The warnings are counted over the whole test, so the miss comes first: 0 after it, then 1
    // after the hit.
    SingleTap({10, 10, 0});
    EXPECT_EQ(Lines(engine::LogLevel::Warning).size(), 0u);
    SingleTap();
    EXPECT_EQ(Lines(engine::LogLevel::Warning).size(), 1u);
}

// --- picking -----------------------------------------------------------------

TEST_F(TapTest, TheFirstListedPlaneHitWinsWhateverTheDistance) {
    // The plane at 20 was created first and wins over the one at 4, so the order of the list
    // decides, not the distance. The nearer plane is picked only once the first is destroyed.
    Plane far = PlaneAt(20);
    Plane near = PlaneAt(4);
    auto wall = engine::GameObject::Create("Wall");  // not a plane: blocks nothing
    wall->transform()->set_position({0, 0, 2});
    wall->AddComponent<engine::BoxCollider>()->set_size({10, 10, 0.1f});
    EXPECT_EQ(VideoTapController::PickVideo(kCentre), far.surface);
    engine::Object::DestroyImmediate(far.object);
    EXPECT_EQ(VideoTapController::PickVideo(kCentre), near.surface);
}

// A lost target switches its plane's collider off: a tap where the plane
// was neither picks it nor starts its video, which nobody could see.
TEST_F(TapTest, ATapWhereALostTargetsPlaneWasDoesNothing) {
    AddKit();
    videotest::Target target = AddTarget("Poster");
    target.object->transform()->set_position({0, 0, 5});
    Plane p = AddPlane(target.object);
    p.object->AddComponent<engine::BoxCollider>()->set_size({2, 2, 0.01f});
    BringToRunning(p, 1, 4);
    kit::Kit::SetObservedStatus("Poster", kit::Tracked);
    Frames(1);
    ASSERT_EQ(VideoTapController::PickVideo(kCentre), p.surface) << "a tracked target's plane is picked";
    kit::Kit::SetObservedStatus("Poster", kit::NotFound);
    Frames(1);
    ASSERT_FALSE(p.renderer->enabled());
    fakeplayer::ClearCalls();
    SingleTap();
    EXPECT_EQ(tap->PickedVideo(), nullptr);
    EXPECT_EQ(Commands(), std::vector<std::string>{});
}

TEST_F(TapTest, PickingReachesTenThousandUnits) {
    const struct {
        float z;
        bool hit;
    } cases[] = {{9990, true}, {10010, false}};
    for (const auto& c : cases) {
        Plane p = PlaneAt(c.z);
        EXPECT_EQ(VideoTapController::PickVideo(kCentre) == p.surface, c.hit) << c.z;
        // Were the plane at 9990 left in place, it would be picked in the second case too, and
        // that case would pass without testing the plane at 10010.
        engine::Object::DestroyImmediate(p.object);
    }
}

TEST_F(TapTest, OnlyThePlanesOwnColliderCounts) {
    Plane p = PlaneAt(5, false);
    auto child = engine::GameObject::Create("Frame");
    child->transform()->SetParent(p.object->transform(), false);
    // The child's box lies where the plane's own collider would be and the ray does cross it, but
    // it belongs to another object and so does not count.
    child->AddComponent<engine::BoxCollider>()->set_size({2, 2, 0.01f});
    EXPECT_EQ(VideoTapController::PickVideo(kCentre), nullptr);
}

TEST_F(TapTest, PlanesWithoutColliderAndScenesWithoutCameraPickNothing) {
    PlaneAt(5, false);
    EXPECT_EQ(VideoTapController::PickVideo(kCentre), nullptr);
    // The plane without a collider is still in the scene and listed first, so this pick also shows
    // that such a plane is skipped rather than ending the search.
    Plane p = PlaneAt(6);
    EXPECT_EQ(VideoTapController::PickVideo(kCentre), p.surface);
    engine::Object::DestroyImmediate(kit::KitArManager::Instance().ArCameraRig()->gameObject());
    EXPECT_EQ(VideoTapController::PickVideo(kCentre), nullptr);
}

// --- options menu queries and the double tap ---------------------------------

TEST_F(TapTest, FullScreenModeIsTheFirstOptionsControllersFlag) {
    EXPECT_FALSE(VideoTapController::IsOptionsMenuPresent());
    EXPECT_FALSE(VideoTapController::IsFullscreenMode());
    auto first = engine::GameObject::Create("Options")->AddComponent<scripts::ArOptionsController>();
    auto second = engine::GameObject::Create("Options2")->AddComponent<scripts::ArOptionsController>();
    // Only the second controller's flag is on, so the mode staying off shows that the flags are
    // not combined: the first controller alone decides.
    second->fullscreenMode = true;
    EXPECT_TRUE(VideoTapController::IsOptionsMenuPresent());
    EXPECT_FALSE(VideoTapController::IsFullscreenMode());
    first->fullscreenMode = true;
    EXPECT_TRUE(VideoTapController::IsFullscreenMode());
    engine::Object::DestroyImmediate(first->gameObject());
    engine::Object::DestroyImmediate(second->gameObject());
    EXPECT_FALSE(VideoTapController::IsOptionsMenuPresent());
    EXPECT_FALSE(VideoTapController::IsFullscreenMode());
}

TEST_F(TapTest, DoubleTapTurnsTheScreenToPortraitOnlyWhenItIsNot) {
    // What counts is the orientation in effect: AutoRotation follows the device, a fixed request
    // ignores it. AutoRotation on a LandscapeLeft device is therefore changed to Portrait, while
    // on a portrait device the request stays AutoRotation, which a needless set would have
    // overwritten.
    const struct {
        ScreenOrientation requested, device;
        ScreenOrientation requestedAfter;
    } cases[] = {
        {ScreenOrientation::LandscapeLeft, ScreenOrientation::Portrait, ScreenOrientation::Portrait},
        {ScreenOrientation::LandscapeRight, ScreenOrientation::Portrait, ScreenOrientation::Portrait},
        {ScreenOrientation::AutoRotation, ScreenOrientation::LandscapeLeft, ScreenOrientation::Portrait},
        // Already portrait: the orientation is not set again.
        {ScreenOrientation::AutoRotation, ScreenOrientation::Portrait, ScreenOrientation::AutoRotation},
        {ScreenOrientation::Portrait, ScreenOrientation::LandscapeLeft, ScreenOrientation::Portrait},
    };
    Frames(1);
    // Autorotation may only turn to orientations that are allowed, so the AutoRotation case on a
    // LandscapeLeft device needs this to be in landscape at all.
    Screen::set_autorotateToLandscapeLeft(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(engine::ToString(c.requested) + std::string(" on a device in ") + engine::ToString(c.device));
        Screen::SetDeviceOrientation(c.device);
        Screen::set_orientation(c.requested);
        scripts::TouchGestures::onDoubleTap.Raise();
        EXPECT_EQ(Screen::requestedOrientation(), c.requestedAfter);
    }
}

TEST_F(TapTest, DoubleTapNeitherPausesNorPicks) {
    Plane p = PlaneAt(5);
    // Player state 3 with the pointer over the plane is the setting in which a single tap would
    // pick the plane and pause it, so an empty list here means something.
    BringToRunning(p, 1, 3);
    fakeplayer::ClearCalls();
    engine::Input::InjectPointerMove({kCentre.x, kCentre.y});
    scripts::TouchGestures::onDoubleTap.Raise();
    EXPECT_EQ(Commands(), std::vector<std::string>{});
    EXPECT_EQ(tap->PickedVideo(), nullptr);
}

TEST_F(TapTest, ADestroyedControllerNoLongerListens) {
    Frames(1);
    // The count of 1 proves that the controller had subscribed, so the 0 below comes from its
    // destruction. The events are static and outlive the object; a handler left behind would be
    // called for a destroyed controller.
    EXPECT_EQ(scripts::TouchGestures::onSingleTap.HandlerCount(), 1u);
    engine::Object::DestroyImmediate(tap->gameObject());
    EXPECT_EQ(scripts::TouchGestures::onSingleTap.HandlerCount(), 0u);
    EXPECT_EQ(scripts::TouchGestures::onDoubleTap.HandlerCount(), 0u);
}

}  // namespace
