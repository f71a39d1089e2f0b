// The camera settings next to the options menu in the app's screen flow: both
// ask the camera for a focus mode, and the later request is the one that holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/engine/gui/GUIPassRunner.h"
#include "platform/kit/CameraDevice.h"
#include "platform/kit/Kit.h"
#include "platform/kit/KitBehaviour.h"
#include "scripts/ar/ArOptionsController.h"
#include "scripts/ar/CameraSettings.h"
#include "scripts/flow/AppRoot.h"
#include "scripts/flow/TouchGestures.h"
#include "scripts/video/VideoAppFlowController.h"
#include "tests/scripts/video/FakeVideoPlayer.h"
#include "tests/support/CameraCalls.h"

using kit::CameraFocusMode;
using scripts::AppFlowController;
using scripts::FlowState;

namespace {

constexpr float kStep = 1.0f / 64.0f;  // exact in binary

class CameraSettingsInFlowTest : public ::testing::Test {
protected:
    // No scene is built here, because the test configures the kit's start time first and only then
    // calls BuildScene.
    void SetUp() override {
        engine::Engine::Reset();
        engine::Engine::SetTimeStep(kStep);
        engine::GUIPassRunner::Install();
        engine::GUIPassRunner::Reset();
        kit::Kit::Install();
        kit::Kit::Reset();
        fakeplayer::Reset();
        scripts::TouchGestures::ResetToInitialState();
        AppFlowController::ResetState();
        engine::Resources::SetRoot(ARV_RESOURCE_DIR);
        engine::Screen::Configure(750, 1334, 326);
    }
    // Entries are checked one by one, so each error is reported with its own text, and this
    // happens before the resets.
    void TearDown() override {
        for (const auto& e : engine::Debug::Entries())
            EXPECT_NE(e.level, engine::LogLevel::Error) << e.text;
        scripts::TouchGestures::ResetToInitialState();
        AppFlowController::ResetState();
        engine::GUIPassRunner::Reset();
        kit::Kit::Reset();
        engine::Engine::Reset();
    }

    // The app's flow with the options menu, the kit and the camera settings.
    static void BuildScene(CameraFocusMode settingsFocus) {
        engine::GameObject::Create("Kit")->AddComponent<kit::KitBehaviour>();
        // The focus mode is assigned before any frame runs, so it is in place when the component
        // first acts. The other camera settings keep their defaults.
        engine::GameObject::Create("ARCamera")->AddComponent<scripts::CameraSettings>()->focusMode = settingsFocus;
        auto flowObject = engine::GameObject::Create("Flow");
        auto options = flowObject->AddComponent<scripts::ArOptionsController>();
        auto flow = flowObject->AddComponent<scripts::VideoAppFlowController>();
        flow->menuController = options;
        engine::GameObject::Create("AppRoot")->AddComponent<scripts::AppRoot>()->flowController = flow;
    }

    // The argument is an absolute engine time, not a duration, so successive calls name points on
    // one timeline: after 1.0, a call with 4.25 runs the 3.25 seconds between. Half a step of
    // tolerance keeps rounding from adding a frame.
    static void RunUntil(double time) {
        while (engine::Time::time() + kStep * 0.5 < time) engine::Engine::RunFrame();
    }
    static std::vector<std::string> FocusCalls() { return arv_test::FocusModeRequests(); }
};

TEST_F(CameraSettingsInFlowTest, TheMenusContinuousFocusAtTheSplashsEndReplacesTheSceneFocusMode) {
    kit::KitSettings kitStartsInTheSplash;
    // A start at 0.5 s falls well inside the splash, so the scene's focus request goes out before
    // the menu's. The order of the two requests is what the test is about.
    kitStartsInTheSplash.startAt = 0.5f;
    kit::Kit::Configure(kitStartsInTheSplash);
    // The scene asks for a mode other than the menu's continuous focus. With the same mode in
    // both, the device's final state could not show which request won.
    BuildScene(CameraFocusMode::AutofocusOnce);

    RunUntil(1.0);  // the kit runs and has updated its trackables; the splash is on
    ASSERT_EQ(AppFlowController::state, FlowState::Splash);
    // While the splash is on, the scene's request stands alone, which shows that the menu has not
    // asked yet.
    EXPECT_EQ(FocusCalls(), std::vector<std::string>{"AutofocusOnce"});
    EXPECT_EQ(kit::CameraDevice::Instance().focusMode(), CameraFocusMode::AutofocusOnce);

    RunUntil(4.25);  // past the splash
    ASSERT_EQ(AppFlowController::state, FlowState::Info);
    // The list is the whole record of focus requests. It proves that the menu asked second and
    // also that the camera settings did not send their mode again afterwards.
    EXPECT_EQ(FocusCalls(), (std::vector<std::string>{"AutofocusOnce", "AutofocusContinuous"}));
    // The call list shows what was asked, while this reads what the device holds: the later
    // request replaced the earlier one.
    EXPECT_EQ(kit::CameraDevice::Instance().focusMode(), CameraFocusMode::AutofocusContinuous);
}

}  // namespace
