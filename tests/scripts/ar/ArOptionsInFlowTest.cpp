// The options menu in the app's screen flow, with real touches: the double
// tap opens it, its switches and button move the flow, and a single tap on
// the camera view runs the focus sequence.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/engine/gui/GUIPassRunner.h"
#include "platform/kit/CameraDevice.h"
#include "platform/kit/Kit.h"
#include "platform/kit/KitBehaviour.h"
#include "scripts/ar/ArOptionsController.h"
#include "scripts/flow/AppRoot.h"
#include "scripts/flow/TouchGestures.h"
#include "scripts/video/VideoAppFlowController.h"
#include "tests/scripts/video/FakeVideoPlayer.h"
#include "tests/support/CameraCalls.h"
#include "tests/support/GuiTestInput.h"

using scripts::AppFlowController;
using scripts::FlowState;

namespace {

// Engine time steps by this amount, so the waits used here are whole numbers of steps: 4.25 s is
// 272 steps and 1.25 s is 80.
constexpr float kStep = 1.0f / 64.0f;  // exact in binary

class OptionsInFlowTest : public ::testing::Test {
protected:
    // The engine, the GUI runner, the kit, the gestures and the flow state are all reached through
    // static calls, so they outlive a test and are reset before each one. The scene objects are
    // created only after those resets.
    void SetUp() override {
        engine::Engine::Reset();
        engine::Engine::SetTimeStep(kStep);
        engine::GUIPassRunner::Install();
        engine::GUIPassRunner::Reset();
        kit::Kit::Install();
        kit::Kit::Reset();
        fakeplayer::Reset();
        scripts::TouchGestures::ResetToInitialState();
        arv_test::TimeTapsByEngineClock();
        AppFlowController::ResetState();
        engine::Resources::SetRoot(ARV_RESOURCE_DIR);
        engine::Screen::Configure(750, 1334, 326);

        engine::GameObject::Create("Kit")->AddComponent<kit::KitBehaviour>();
        auto flowObject = engine::GameObject::Create("Flow");
        options = flowObject->AddComponent<scripts::ArOptionsController>();
        auto flow = flowObject->AddComponent<scripts::VideoAppFlowController>();
        // No scene file is loaded, so the references between the components are set by hand here,
        // before the first frame runs.
        flow->menuController = options;
        auto root = engine::GameObject::Create("AppRoot")->AddComponent<scripts::AppRoot>();
        root->flowController = flow;
    }
    // The log is read before the resets, so errors logged by the test are judged whatever the
    // resets do to the log. The teardown then clears the same static state as SetUp, so the next
    // test in the process inherits nothing.
    void TearDown() override {
        EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
        scripts::TouchGestures::ResetToInitialState();
        AppFlowController::ResetState();
        engine::GUIPassRunner::Reset();
        kit::Kit::Reset();
        engine::Engine::Reset();
    }

    // The half step of tolerance makes the loop stop at the frame nearest to the end, so a
    // rounding error in the sum cannot add an extra frame. From 2.0 with 1 second to run, it stops
    // once time reaches 3.0 - 1/128, which is the frame at 3.0.
    static void RunFor(float seconds) {
        const double end = engine::Time::time() + seconds;
        while (engine::Time::time() + kStep * 0.5 < end) engine::Engine::RunFrame();
    }
    // Past the splash, then over the camera view.
    static void ToCameraView() {
        // The wait outlasts the splash, and the assertion proves the flow left it by itself. The
        // camera view is then set directly, without the touches a user would need. ASSERT_EQ works
        // only in a function returning void, so this helper cannot return a value.
        RunFor(4.25f);
        ASSERT_EQ(AppFlowController::state, FlowState::Info);
        AppFlowController::state = FlowState::ArView;
    }
    static engine::Vector2 ToInput(engine::Vector2 gui) { return arv_test::ToInput(gui); }
    static void Press(engine::Vector2 gui) { arv_test::PressAndRelease(gui); }
    // A single tap, reported once the double-tap window has passed.
    static void Tap(engine::Vector2 gui) {
        Press(gui);
        RunFor(1.0f);
    }
    // No time is run between the two presses, so the second falls inside the double-tap window.
    // The second that follows lets the flow act before a test reads its state.
    static void DoubleTap(engine::Vector2 gui) {
        Press(gui);
        Press(gui);
        RunFor(1.0f);
    }
    static engine::Vector2 Centre(const engine::Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

    static std::vector<std::string> ErrorLines() { return arv_test::ErrorLines(); }
    static std::vector<std::string> FocusCalls() { return arv_test::FocusModeRequests(); }

    engine::Ref<scripts::ArOptionsController> options;
    // 375 is half of the 750 pixel width set in SetUp.
    const engine::Vector2 middle{375, 600};
};

TEST_F(OptionsInFlowTest, SwitchesAndCloseButtonMoveTheFlow) {
    ToCameraView();
    const auto& menu = options->Menu();
    // The rows depend on their order, because the full-screen setting carries over from one to the
    // next. Row 1 turns it on, row 2 leaves it on, row 3 turns it off, and the last two expect it
    // to stay off. Moving or removing a full-screen row changes what the later rows must expect.
    const struct {
        const char* press;
        FlowState after;
        bool fullscreenMode;
    } cases[] = {
        {"full-screen switch", FlowState::ArView, true},
        {"information switch", FlowState::Info, true},
        {"full-screen switch", FlowState::ArView, false},
        {"close button", FlowState::ArView, false},
        {"information switch", FlowState::Info, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.press);
        // The information rows leave the flow in Info, so each row goes back to the camera view,
        // from which the double tap opens the menu.
        AppFlowController::state = FlowState::ArView;
        DoubleTap(middle);
        ASSERT_EQ(AppFlowController::state, FlowState::Menu);
        // Held as a std::string so that the comparisons below compare text and not pointers.
        const std::string press = c.press;
        // The switches' rects go through ToScreen before they are pressed, while the close
        // button's rect is used as it is. Each rect is read after the menu has opened.
        if (press == "full-screen switch") Press(Centre(menu->FullscreenToggle()->rect().ToScreen()));
        if (press == "information switch") Press(Centre(menu->InfoToggle()->rect().ToScreen()));
        if (press == "close button") Press(Centre(menu->CloseButton()->rect()));
        // No extra time is run after the press, so the switch or button must have acted by the
        // time Press returns.
        EXPECT_EQ(AppFlowController::state, c.after);
        EXPECT_EQ(options->fullscreenMode, c.fullscreenMode);
    }
}

TEST_F(OptionsInFlowTest, KitStartsDuringTheSplashAndASingleTapOnTheCameraViewFocuses) {
    ToCameraView();
    // The kit started before the menu's Init, which asked at once.
    EXPECT_EQ(FocusCalls(), std::vector<std::string>{"AutofocusContinuous"});
    kit::CameraDevice::Instance().ClearCalls();
    // Calls and log are both emptied, so the expectations below see only what the tap causes and
    // not the request made when the menu started.
    engine::Debug::ClearLog();
    Tap(middle);
    // Tap has already run 1 second, so 2.25 seconds pass after the touch. That covers both the
    // single focus and the return to continuous focus.
    RunFor(1.25f);
    EXPECT_EQ(FocusCalls(), (std::vector<std::string>{"AutofocusOnce", "AutofocusContinuous"}));
    std::vector<std::string> info;
    // rfind with position 0 is a starts-with test. Two modes are requested, but only the return to
    // continuous focus is expected in the log at Info level.
    for (const auto& e : engine::Debug::Entries())
        if (e.level == engine::LogLevel::Info && e.text.rfind("Autofocus", 0) == 0) info.push_back(e.text);
    EXPECT_EQ(info, std::vector<std::string>{"AutofocusContinuous"});
    // In the menu a tap is no camera tap.
    AppFlowController::state = FlowState::Menu;
    // Emptying the record first means that an empty list afterwards proves this tap sent no focus
    // request.
    kit::CameraDevice::Instance().ClearCalls();
    Tap({375, 1000});
    EXPECT_EQ(FocusCalls(), std::vector<std::string>{});
}

}  // namespace
