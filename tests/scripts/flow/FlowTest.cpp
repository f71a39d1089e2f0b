// The scene root and the screen flow: start-up order, the splash time, every
// transition of the flow's states, the failed phase after a kit init error,
// and the release of the flow.

#include <gtest/gtest.h>

#include "FlowTestSupport.h"
#include "platform/engine/Application.h"
#include "platform/engine/Object.h"
#include "scripts/flow/InitErrorScreen.h"
#include "scripts/flow/ScreenResources.h"
#include "scripts/flow/SplashDelayRoutine.h"

namespace flowtest {
namespace {

using scripts::FlowState;

// Runs the scene root, the flow and a call-recording menu inside the test process, frame by frame,
// and compares the flow's state with the calls the menu received. MakeScene supplies the wired
// objects, RunUntil moves engine time on, and Enter walks the flow into a starting state. A table
// covers the single transitions; the other tests cover frame order, the splash timer, kit errors
// and teardown. The gesture events are static and outlive a scene, so a release has to take the
// flow's handlers off them.
constexpr float kSplashEnd = 4.0f;

TEST_F(FlowTest, SplashLastsFourSecondsOfEngineTimeThenTheMenuIsInitialised) {
    auto scene = MakeScene();
    engine::Engine::RunFrame();
    EXPECT_EQ(State(), FlowState::Splash);
    ASSERT_FALSE(scene.menu->calls.empty());
    // The menu is told to hide from the first frame on, well before its Init.
    EXPECT_EQ(scene.menu->calls.front(), "DrawMenu(false)");

    RunUntil(kSplashEnd);  // every frame before 4.0 s has run
    EXPECT_EQ(State(), FlowState::Splash);
    EXPECT_EQ(scene.menu->Count("Init"), 0);

    engine::Engine::RunFrame();  // the frame at 4.0 s
    EXPECT_EQ(State(), FlowState::Info);
    EXPECT_EQ(scene.menu->Count("Init"), 1);
    // Two more seconds of frames show that the end of the splash is handled once and not again in
    // later frames.
    RunUntil(kSplashEnd + 2.0f);
    EXPECT_EQ(scene.menu->Count("Init"), 1);
    EXPECT_EQ(scene.menu->Count("DrawMenu(true)"), 0);
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(FlowTest, SplashTimeComesFromTheFlowsField) {
    auto scene = MakeScene();
    // Set after the scene is built but before its first frame, so this works as long as the flow
    // reads the field when it starts the timer, not when it is created.
    scene.flow->splashSeconds = 1.0f;
    RunUntil(1.0f - kStep);
    EXPECT_EQ(State(), FlowState::Splash);
    RunUntil(1.0f + kStep);
    EXPECT_EQ(State(), FlowState::Info);
}

TEST_F(FlowTest, SplashRoutineWaitsThenEndsAndRefusesReset) {
    auto scene = MakeScene();
    scene.flow->splashSeconds = 2.5f;
    // The routine is stepped by hand here, without the engine's scheduler, so its yielded value
    // can be inspected directly.
    const auto routine = scene.flow->SplashDelay();
    ASSERT_TRUE(routine->MoveNext());
    const auto wait = std::dynamic_pointer_cast<engine::WaitForSeconds>(routine->Current());
    ASSERT_NE(wait, nullptr);
    // Exact comparison is fine: 2.5 has an exact float value and is passed through without
    // arithmetic.
    EXPECT_EQ(wait->seconds(), 2.5f);
    EXPECT_THROW(routine->Reset(), engine::NotSupportedException);
    // Disposing while the wait is pending must end the routine for good: the next MoveNext returns
    // false instead of going on to the work after the wait.
    routine->Dispose();
    EXPECT_FALSE(routine->MoveNext());
    EXPECT_EQ(routine->step(), -1);
}

TEST_F(FlowTest, InformationScreenGetsTheFlowsTitle) {
    auto scene = MakeScene();
    engine::Engine::RunFrame();
    ASSERT_NE(scene.flow->infoScreen, nullptr);
    EXPECT_EQ(scene.flow->infoTitle, scripts::screen_texts::kInfoTitle);
}

// How a test brings the flow into a state, through the flow's own events.
void Enter(const Scene& scene, FlowState target) {
    // One frame is enough to start the flow, which begins in the splash.
    if (target == FlowState::Splash) {
        engine::Engine::RunFrame();
        return;
    }
    while (engine::Time::time() <= kSplashEnd) engine::Engine::RunFrame();
    if (target == FlowState::Info) return;
    // Closing the information screen leads to the camera view. The menu has no shorter way in,
    // because a double tap is ignored in the information state.
    scene.flow->infoScreen->onClose.Raise();
    if (target == FlowState::Menu) scripts::TouchGestures::onDoubleTap.Raise();
}

enum class FlowEvent { Back, SingleTap, DoubleTap, MenuClosed, InfoRequested, InfoClosed };

// One row of the transition table. The flags are exact expectations: quits false means that no
// quit may be requested, and menuTapped stands for one OnTap call when true and none when false.
struct TransitionCase {
    const char* name;
    FlowState from;
    FlowEvent event;
    FlowState to;
    bool quits;
    bool menuTapped;
};

class FlowTransitionTest : public FlowTest, public ::testing::WithParamInterface<TransitionCase> {};

TEST_P(FlowTransitionTest, MovesAsTheTableSays) {
    const auto& c = GetParam();
    auto scene = MakeScene();
    Enter(scene, c.from);
    // Without this check, a setup that ended in the wrong state could pass for a transition.
    ASSERT_EQ(State(), c.from);
    switch (c.event) {
        case FlowEvent::Back: Back(); break;  // the real key, through the scene root's poll
        case FlowEvent::SingleTap: scripts::TouchGestures::onSingleTap.Raise(); break;
        case FlowEvent::DoubleTap: scripts::TouchGestures::onDoubleTap.Raise(); break;
        case FlowEvent::MenuClosed: scene.menu->closed.Raise(); break;
        case FlowEvent::InfoRequested: scene.menu->infoRequested.Raise(); break;
        case FlowEvent::InfoClosed: scene.flow->infoScreen->onClose.Raise(); break;
    }
    EXPECT_EQ(State(), c.to);
    EXPECT_EQ(engine::Application::isQuitRequested(), c.quits);
    // Enter raises no single tap, so the count comes from the event under test alone.
    EXPECT_EQ(scene.menu->Count("OnTap"), c.menuTapped ? 1 : 0);
}

// Gestures depend on the state, while the menu's and the information screen's events act from each
// state listed for them, even the splash. For example, BackInInfoQuits keeps the state at Info and
// expects a quit request, whereas BackInCameraViewShowsInfo changes the state and expects none. A
// new state or event needs rows for the ignored combinations too.
const TransitionCase kTransitions[] = {
    {"BackInSplashDoesNothing", FlowState::Splash, FlowEvent::Back, FlowState::Splash, false, false},
    {"BackInInfoQuits", FlowState::Info, FlowEvent::Back, FlowState::Info, true, false},
    {"BackInCameraViewShowsInfo", FlowState::ArView, FlowEvent::Back, FlowState::Info, false, false},
    {"BackInMenuShowsCameraView", FlowState::Menu, FlowEvent::Back, FlowState::ArView, false, false},
    {"SingleTapInCameraViewTapsTheMenu", FlowState::ArView, FlowEvent::SingleTap, FlowState::ArView, false, true},
    {"SingleTapInSplashIgnored", FlowState::Splash, FlowEvent::SingleTap, FlowState::Splash, false, false},
    {"SingleTapInInfoIgnored", FlowState::Info, FlowEvent::SingleTap, FlowState::Info, false, false},
    {"SingleTapInMenuIgnored", FlowState::Menu, FlowEvent::SingleTap, FlowState::Menu, false, false},
    {"DoubleTapInCameraViewOpensMenu", FlowState::ArView, FlowEvent::DoubleTap, FlowState::Menu, false, false},
    {"DoubleTapInSplashIgnored", FlowState::Splash, FlowEvent::DoubleTap, FlowState::Splash, false, false},
    {"DoubleTapInInfoIgnored", FlowState::Info, FlowEvent::DoubleTap, FlowState::Info, false, false},
    {"DoubleTapInMenuIgnored", FlowState::Menu, FlowEvent::DoubleTap, FlowState::Menu, false, false},
    {"MenuClosedInSplashShowsCameraView", FlowState::Splash, FlowEvent::MenuClosed, FlowState::ArView, false, false},
    {"MenuClosedInMenu", FlowState::Menu, FlowEvent::MenuClosed, FlowState::ArView, false, false},
    {"InfoRequestedInMenu", FlowState::Menu, FlowEvent::InfoRequested, FlowState::Info, false, false},
    {"InfoRequestedInCameraView", FlowState::ArView, FlowEvent::InfoRequested, FlowState::Info, false, false},
    {"InfoRequestedInSplash", FlowState::Splash, FlowEvent::InfoRequested, FlowState::Info, false, false},
    {"InfoClosedInInfo", FlowState::Info, FlowEvent::InfoClosed, FlowState::ArView, false, false},
    {"InfoClosedInMenu", FlowState::Menu, FlowEvent::InfoClosed, FlowState::ArView, false, false},
};

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Table, FlowTransitionTest, ::testing::ValuesIn(kTransitions),
                         [](const auto& param) { return std::string(param.param.name); });

// Unlike the table, this goes through touch input and the gesture recognition, so it also covers
// the timing between single and double taps.
TEST_F(FlowTest, RealTapsActOnlyInTheCameraView) {
    auto scene = MakeScene();
    const engine::Vector2 point(320, 700);
    Tap(point);
    Tap(point);  // a double tap during the splash
    RunUntil(1.0f);
    EXPECT_EQ(State(), FlowState::Splash);

    Enter(scene, FlowState::ArView);
    Tap(point);
    RunUntil(engine::Time::time() + 1.0f);  // past the double-tap window
    EXPECT_EQ(scene.menu->Count("OnTap"), 1);
    EXPECT_EQ(State(), FlowState::ArView);

    Tap(point);
    Tap(point);
    // The second tap is recognised at once, with no waiting time as for a single tap.
    EXPECT_EQ(State(), FlowState::Menu);
    // Still 1 from the earlier tap: the pair must not count as a single tap as well.
    EXPECT_EQ(scene.menu->Count("OnTap"), 1);
}

// Records the flow's state at each tick, to show when the scene root ticks.
class TickRecordingFlow : public scripts::AppFlowController {
public:
    // Replaces the base tick without calling it, so the list holds one entry per tick and nothing
    // else happens in it.
    void Tick() override { ticks.push_back(state); }
    std::vector<FlowState> ticks;
};

TEST_F(FlowTest, TheFlowIsTickedAfterTheGesturePollAndNotOnceTheKitFailed) {
    // The scene is put together by hand because the flow has to be the recording subclass; the
    // menu and flow references must be set before the first frame.
    Scene scene;
    auto flowObject = engine::GameObject::Create("Flow");
    scene.menu = flowObject->AddComponent<TestMenu>();
    const auto flow = flowObject->AddComponent<TickRecordingFlow>();
    flow->menuController = scene.menu;
    scene.flow = flow;
    scene.root = engine::GameObject::Create("AppRoot")->AddComponent<scripts::AppRoot>();
    scene.root->flowController = flow;
    Enter(scene, FlowState::ArView);

    flow->ticks.clear();
    // Key 27 is held for exactly one frame and acts as back. The poll moves the flow from ArView
    // to Info, and the tick of that frame records Info; if the tick ran first, the list would hold
    // ArView.
    engine::Input::SetKeyHeld(27, true);
    engine::Engine::RunFrame();
    engine::Input::SetKeyHeld(27, false);
    EXPECT_EQ(flow->ticks, std::vector<FlowState>{FlowState::Info}) << "the tick sees what the poll did";

    // The error is reported straight to the root, so no kit is needed to enter the failed phase.
    scene.root->OnInitError(-1);
    flow->ticks.clear();
    RunUntil(engine::Time::time() + 0.5f);
    EXPECT_TRUE(flow->ticks.empty());
}

TEST_F(FlowTest, EveryGuiPassHidesTheMenuBeforeShowingIt) {
    auto scene = MakeScene();
    Enter(scene, FlowState::Menu);
    // Drops the calls of earlier frames, in which the menu was hidden without being shown and the
    // pairs below would not line up.
    scene.menu->calls.clear();
    engine::Engine::RunFrame();
    const auto& calls = scene.menu->calls;
    ASSERT_GE(calls.size(), 4u);  // at least a layout and a repaint pass
    // An odd count would mean that a pass hid the menu without showing it, or the reverse.
    ASSERT_EQ(calls.size() % 2, 0u);
    // Calls come in pairs, one per pass: calls[0] hides and calls[1] shows, then calls[2] and
    // calls[3] do the same for the next pass.
    for (std::size_t i = 0; i < calls.size(); i += 2) {
        EXPECT_EQ(calls[i], "DrawMenu(false)") << i;
        EXPECT_EQ(calls[i + 1], "DrawMenu(true)") << i;
    }
}

TEST_F(FlowTest, MenuClosedDuringSplashEndsTheSplashButTheTimerStillShowsInfo) {
    auto scene = MakeScene();
    RunUntil(1.0f);
    scene.menu->closed.Raise();
    EXPECT_EQ(State(), FlowState::ArView);
    RunUntil(kSplashEnd);
    EXPECT_EQ(State(), FlowState::ArView);
    RunUntil(kSplashEnd + kStep);
    EXPECT_EQ(State(), FlowState::Info);
    EXPECT_EQ(scene.menu->Count("Init"), 1);
}

TEST_F(FlowTest, ReleaseDuringSplashStopsTheSplashTimer) {
    auto scene = MakeScene();
    RunUntil(1.0f);
    engine::Object::Destroy(scene.root->gameObject());
    // Destroy takes effect during a frame, so one has to run before the release can be seen.
    engine::Engine::RunFrame();
    EXPECT_EQ(scene.menu->Count("Release"), 1);
    EXPECT_EQ(scene.menu->Count("Init"), 0);

    // Running past 4.0 s is the real check: a timer left alive would initialise the menu and
    // change the state. The flow can still be queried because only the root's object was
    // destroyed.
    RunUntil(kSplashEnd + 1.0f);
    EXPECT_EQ(State(), FlowState::Splash);
    EXPECT_EQ(scene.menu->Count("Init"), 0);
    EXPECT_EQ(scene.flow->infoScreen->titleStyle(), nullptr);  // never initialised
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(FlowTest, ReleaseRemovesEveryHandlerOfTheFlow) {
    auto scene = MakeScene();
    Enter(scene, FlowState::ArView);
    engine::Object::Destroy(scene.root->gameObject());
    engine::Engine::RunFrame();
    // A handler left on a static event would still be called by gestures in a later scene.
    EXPECT_FALSE(scripts::TouchGestures::onSingleTap.HasHandlers());
    EXPECT_FALSE(scripts::TouchGestures::onDoubleTap.HasHandlers());
    EXPECT_FALSE(scripts::TouchGestures::onBack.HasHandlers());
    EXPECT_FALSE(scene.menu->closed.HasHandlers());
    EXPECT_FALSE(scene.menu->infoRequested.HasHandlers());
    EXPECT_EQ(scene.menu->Count("Release"), 1);
}

// At the end of a scene the engine destroys objects in its own order.
enum class GoesFirst { Menu, Flow, Root };

class SceneEndTest : public FlowTest, public ::testing::WithParamInterface<GoesFirst> {};

TEST_P(SceneEndTest, ReleasesWithoutErrorsWhateverWentFirst) {
    auto scene = MakeScene();
    Enter(scene, FlowState::ArView);
    // Taken while the flow exists, since the Flow case destroys that component before its object
    // is needed.
    const auto flowObject = scene.flow->gameObject();
    // The Root case matches neither condition, so the root's object is then the first to go.
    // DestroyImmediate fixes the order without running a frame in between.
    if (GetParam() == GoesFirst::Menu) engine::Object::DestroyImmediate(scene.menu);
    if (GetParam() == GoesFirst::Flow) engine::Object::DestroyImmediate(scene.flow);
    engine::Object::DestroyImmediate(scene.root->gameObject());
    engine::Object::DestroyImmediate(flowObject);
    EXPECT_TRUE(ErrorLines().empty());
    if (GetParam() != GoesFirst::Flow) {
        EXPECT_FALSE(scripts::TouchGestures::onBack.HasHandlers());
    }
}

INSTANTIATE_TEST_SUITE_P(Order, SceneEndTest, ::testing::Values(GoesFirst::Menu, GoesFirst::Flow, GoesFirst::Root));

TEST_F(FlowTest, SceneRootAlwaysHasAnErrorScreen) {
    auto scene = MakeScene();
    // MakeScene's root finds the screen on its own object, and errorScreen() must return that same
    // component, not a second one.
    auto onObject = scene.root->GetComponent<scripts::InitErrorScreen>();
    ASSERT_TRUE(onObject);
    EXPECT_TRUE(scene.root->errorScreen() == onObject);

    // An object whose error screen went before the root woke gets a new one.
    auto object = engine::GameObject::Create("Bare");
    // While the object is inactive the root does not wake, which leaves time to remove the error
    // screen that came with it; SetActive(true) then wakes the root without one.
    object->SetActive(false);
    auto root = object->AddComponent<scripts::AppRoot>();
    engine::Object::DestroyImmediate(object->GetComponent<scripts::InitErrorScreen>());
    object->SetActive(true);
    ASSERT_TRUE(root->errorScreen());
    EXPECT_TRUE(object->GetComponent<scripts::InitErrorScreen>() == root->errorScreen());
}

TEST_F(FlowTest, KitFailedBeforeTheRootWokeIsReportedAtRegistration) {
    // The kit fails in its first frame, before a root exists to hear of it, so the failure has to
    // be stored for later registration.
    kit::Kit::Configure({.startAt = 0.0f, .initError = -3, .refusedCameraCalls = {}});
    AddKit();
    engine::Engine::RunFrame();  // the kit records its failure
    ASSERT_EQ(kit::Kit::initErrorCode(), -3);

    auto scene = MakeScene();  // Awake registers and is called back at once
    EXPECT_TRUE(scene.root->initFailed());
    EXPECT_EQ(scene.root->errorScreen()->errorText().message, scripts::InitErrorScreen::MessageFor(-3));
    // The message is already set although the styles do not exist yet, so reporting an error must
    // not depend on them.
    EXPECT_EQ(scene.root->errorScreen()->titleStyle(), nullptr);  // before InitStyles

    engine::Engine::RunFrame();  // Start: styles, then the flow
    EXPECT_NE(scene.root->errorScreen()->titleStyle(), nullptr);
    // The flow is still started after a failure, which is why its state is Splash while the menu
    // gets no draw call.
    EXPECT_EQ(State(), FlowState::Splash);
    EXPECT_EQ(scene.menu->Count("DrawMenu(false)"), 0);  // only the box is drawn
}

TEST_F(FlowTest, FailedPhaseStopsGesturesAndDrawingButTheSplashTimerRuns) {
    // With a failure at 1.0 s, the scene first runs normally, so both phases can be compared in
    // one test.
    kit::Kit::Configure({.startAt = 1.0f, .initError = -2, .refusedCameraCalls = {}});
    AddKit();
    auto scene = MakeScene();
    RunUntil(0.5f);
    EXPECT_FALSE(scene.root->initFailed());
    EXPECT_GT(scene.menu->Count("DrawMenu(false)"), 0);

    RunUntil(1.0f + kStep);
    ASSERT_TRUE(scene.root->initFailed());
    // Clears the draw calls from before the failure, so the list below holds what happens in the
    // failed phase.
    scene.menu->calls.clear();
    RunUntil(kSplashEnd + kStep);
    EXPECT_EQ(State(), FlowState::Info);  // unseen
    // Exactly one entry: the timer reached Init at 4.0 s, and no DrawMenu call came before or
    // after it.
    EXPECT_EQ(scene.menu->calls, std::vector<std::string>{"Init"});

    Back();  // no poll: the information state does not quit
    EXPECT_FALSE(engine::Application::isQuitRequested());
    EXPECT_EQ(State(), FlowState::Info);
}

TEST_F(FlowTest, InitErrorCodes) {
    auto scene = MakeScene();
    engine::Engine::RunFrame();
    // Start-up messages must not count among the lines checked below.
    engine::Debug::ClearLog();

    // Code 0 means no error: it neither enters the failed phase nor writes to the log.
    scene.root->OnInitError(0);
    EXPECT_FALSE(scene.root->initFailed());
    EXPECT_TRUE(engine::Debug::Entries().empty());

    scene.root->OnInitError(-1);
    // A second error replaces the message on the screen, but each one gets a log line of its own,
    // in order of arrival.
    scene.root->OnInitError(-3);
    EXPECT_TRUE(scene.root->initFailed());
    EXPECT_EQ(scene.root->errorScreen()->errorText().message, scripts::InitErrorScreen::MessageFor(-3));
    const auto errors = ErrorLines();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("-1"), std::string::npos);
    EXPECT_NE(errors[1].find("-3"), std::string::npos);

    scene.root->OnInitError(0);  // a later 0 does not clear the failure
    EXPECT_TRUE(scene.root->initFailed());
}

TEST_F(FlowTest, SceneWithoutKitRunsTheFlowAndShutsDownCleanly) {
    auto scene = MakeScene();
    // Entering the camera view needs nothing from the kit, and neither may the release that
    // follows.
    Enter(scene, FlowState::ArView);
    engine::Object::Destroy(scene.root->gameObject());
    engine::Engine::RunFrame();
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(FlowTest, RootWithoutFlowFailsAtStartWithoutStoppingTheEngine) {
    auto root = engine::GameObject::Create("AppRoot")->AddComponent<scripts::AppRoot>();
    engine::Engine::RunFrame();
    // The second frame shows that the engine goes on after the exception, which is logged and not
    // thrown out of RunFrame.
    engine::Engine::RunFrame();
    const auto errors = ErrorLines();
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find("NullReferenceException"), std::string::npos);
    // An exception in a script is no kit error and must not bring up the failed phase.
    EXPECT_FALSE(root->initFailed());
}

// The flow subscribes to the menu before the gestures, so a scene without a
// menu stops there: the screens exist, but no gesture reaches the flow.
TEST_F(FlowTest, FlowWithoutMenuFailsWhereItSubscribesWithoutStoppingTheEngine) {
    const auto flow = engine::GameObject::Create("Flow")->AddComponent<scripts::AppFlowController>();
    // The root itself is complete here; what the flow lacks is its menuController, which is left
    // unset.
    const auto root = engine::GameObject::Create("AppRoot")->AddComponent<scripts::AppRoot>();
    root->flowController = flow;
    engine::Engine::RunFrame();
    engine::Engine::RunFrame();
    const auto errors = ErrorLines();
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find("NullReferenceException"), std::string::npos);
    EXPECT_NE(flow->infoScreen, nullptr);
    EXPECT_FALSE(scripts::TouchGestures::onBack.HasHandlers());
    EXPECT_FALSE(scripts::TouchGestures::onSingleTap.HasHandlers());
}

}  // namespace
}  // namespace flowtest
