#pragma once
// Shared pieces of the flow and screen tests: a fresh engine with the app's
// resource folder, the GUI pass runner and the kit; a small options menu that
// records what the flow asks of it; a scene root wired to a flow; and input
// helpers (points in GUI pixels, top-left origin).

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
#include "platform/kit/Kit.h"
#include "platform/kit/KitBehaviour.h"
#include "scripts/flow/AppFlowController.h"
#include "scripts/flow/AppRoot.h"
#include "scripts/flow/MenuControllerBase.h"
#include "scripts/flow/TouchGestures.h"
#include "tests/support/GuiTestInput.h"

namespace flowtest {

// Stands in for the options menu: records every call in order.
class TestMenu : public scripts::MenuControllerBase {
public:
    engine::Event<>& Closed() override { return closed; }
    engine::Event<>& InfoRequested() override { return infoRequested; }
    void Init() override { calls.push_back("Init"); }
    void Release() override { calls.push_back("Release"); }
    void DrawMenu(bool visible) override { calls.push_back(visible ? "DrawMenu(true)" : "DrawMenu(false)"); }
    void OnTap() override { calls.push_back("OnTap"); }

    int Count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) n += c == call ? 1 : 0;
        return n;
    }

    engine::Event<> closed;
    engine::Event<> infoRequested;
    std::vector<std::string> calls;
};

struct Scene {
    engine::Ref<scripts::AppRoot> root;
    engine::Ref<scripts::AppFlowController> flow;
    engine::Ref<TestMenu> menu;
};

class FlowTest : public ::testing::Test {
protected:
    // 1/64 s is exact in binary, so 4.0 s is frame 256 exactly, and a
    // double tap (two taps 2 frames apart) fits well inside its window.
    static constexpr float kStep = 1.0f / 64.0f;

    void SetUp() override {
        engine::Engine::Reset();
        engine::Engine::SetTimeStep(kStep);
        engine::GUIPassRunner::Install();
        engine::GUIPassRunner::Reset();
        kit::Kit::Install();
        kit::Kit::Reset();
        scripts::TouchGestures::ResetToInitialState();
        arv_test::TimeTapsByEngineClock();
        scripts::AppFlowController::ResetState();
        engine::Resources::SetRoot(ARV_RESOURCE_DIR);
        engine::Screen::Configure(640, 1136, 326);
    }
    void TearDown() override {
        scripts::TouchGestures::ResetToInitialState();
        scripts::AppFlowController::ResetState();
        engine::GUIPassRunner::Reset();
        kit::Kit::Reset();
        engine::Engine::Reset();
    }

    // The scene root on its own object, the flow and the menu on another.
    static Scene MakeScene() {
        Scene scene;
        auto rootObject = engine::GameObject::Create("AppRoot");
        auto flowObject = engine::GameObject::Create("Flow");
        scene.menu = flowObject->AddComponent<TestMenu>();
        scene.flow = flowObject->AddComponent<scripts::AppFlowController>();
        scene.flow->menuController = scene.menu;
        scene.root = rootObject->AddComponent<scripts::AppRoot>();
        scene.root->flowController = scene.flow;
        return scene;
    }
    static engine::Ref<kit::KitBehaviour> AddKit() {
        return engine::GameObject::Create("Kit")->AddComponent<kit::KitBehaviour>();
    }

    static scripts::FlowState State() { return scripts::AppFlowController::state; }
    // Runs every frame that starts before `seconds` of engine time.
    static void RunUntil(float seconds) {
        while (engine::Time::time() + kStep * 0.5f < seconds) engine::Engine::RunFrame();
    }

    static engine::Vector2 ToInput(engine::Vector2 gui) { return arv_test::ToInput(gui); }
    // A press in one frame and its release in the next, at a GUI point.
    static void Tap(engine::Vector2 gui) { arv_test::PressAndRelease(gui); }
    // The back input held for one frame, then long enough released that
    // the next back press counts again.
    static void Back() {
        engine::Input::SetKeyHeld(27, true);
        engine::Engine::RunFrame();
        engine::Input::SetKeyHeld(27, false);
        RunUntil(engine::Time::time() + 1.25f);
    }

    static std::vector<std::string> ErrorLines() { return arv_test::ErrorLines(); }
};

}  // namespace flowtest
