// The options menu in the app's screen flow, with real touches: the double
// tap opens it, its switches and button move the flow, a single tap on the
// camera view runs the focus sequence, and no press on a screen that covers
// the camera view reaches it as a tap, however long it is held.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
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
        flow = flowObject->AddComponent<scripts::VideoAppFlowController>();
        flow->menuController = options;
        root = engine::GameObject::Create("AppRoot")->AddComponent<scripts::AppRoot>();
        root->flowController = flow;
    }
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
    engine::Ref<scripts::VideoAppFlowController> flow;
    engine::Ref<scripts::AppRoot> root;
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

// A real press lasts several frames. The gestures poll before the GUI
// passes of a frame, so only a press that the covering screen holds on to
// through its release stays off the camera view. A press on the camera view
// itself is the control: it is one tap for every length.
TEST_F(OptionsInFlowTest, APressOnACoveringScreenIsNoTapHoweverLongItIsHeld) {
    enum class Screen { Info, Menu, ErrorBox, CameraView };
    const struct {
        const char* name;
        Screen screen;
        // Where the press lands, on the screen as it is shown.
        std::function<engine::Vector2()> where;
        FlowState after;
        int taps;
    } places[] = {
        {"information text", Screen::Info,
         [this] { return Centre(flow->infoScreen->ComputeLayout().textArea); }, FlowState::Info, 0},
        {"information button", Screen::Info,
         [this] { return Centre(flow->infoScreen->ComputeLayout().button); }, FlowState::ArView, 0},
        {"menu title", Screen::Menu,
         [this] { return Centre(options->Menu()->Title()->rect().ToScreen()); }, FlowState::Menu, 0},
        {"menu close button", Screen::Menu,
         [this] { return Centre(options->Menu()->CloseButton()->rect()); }, FlowState::ArView, 0},
        {"error box message", Screen::ErrorBox, [] { return engine::Vector2{375, 667}; },
         FlowState::Info, 0},
        {"camera view", Screen::CameraView, [this] { return middle; }, FlowState::ArView, 1},
    };
    for (const auto& place : places) {
        for (const int heldFrames : {1, 2, 10}) {
            SCOPED_TRACE(std::string(place.name) + ", held " + std::to_string(heldFrames) + " frames");
            SetUp();
            if (place.screen == Screen::ErrorBox)
                kit::Kit::Configure({.startAt = 0.0f, .initError = -3, .refusedCameraCalls = {}});
            RunFor(4.25f);
            if (place.screen == Screen::ErrorBox) {
                ASSERT_TRUE(root->initFailed());
            }
            if (place.screen == Screen::Menu || place.screen == Screen::CameraView) {
                AppFlowController::state = FlowState::ArView;
                if (place.screen == Screen::Menu) DoubleTap(middle);
            }
            int taps = 0;
            const auto token = engine::MakeEventToken();
            scripts::TouchGestures::onSingleTap.Add(token, [&taps] { ++taps; });
            scripts::TouchGestures::onDoubleTap.Add(token, [&taps] { ++taps; });
            kit::CameraDevice::Instance().ClearCalls();

            const engine::Vector2 at = place.where();
            engine::Input::InjectPointerDown(ToInput(at));
            for (int i = 0; i < heldFrames; ++i) engine::Engine::RunFrame();
            engine::Input::InjectPointerUp(ToInput(at));
            RunFor(1.0f);
            EXPECT_EQ(taps, place.taps);
            EXPECT_EQ(AppFlowController::state, place.after);
            const auto focusCalls = FocusCalls();
            EXPECT_EQ(std::count(focusCalls.begin(), focusCalls.end(), "AutofocusOnce"), place.taps)
                << "a tap on the camera view runs the focus sequence";
            if (place.screen == Screen::ErrorBox) continue;  // no gestures while the box is up

            // The press is over: the next tap on the camera view counts.
            AppFlowController::state = FlowState::ArView;
            Tap(middle);
            EXPECT_EQ(taps, place.taps + 1);
        }
    }
}

}  // namespace
