#pragma once
// Shared pieces of the menu tests: a fresh engine with the app's resource
// folder and the GUI pass runner, a behaviour that draws whatever a test
// hands it in OnGUI, and touches given in GUI pixels (top-left origin).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Screen.h"
#include "platform/engine/ScriptBehaviour.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/gui/GUIStyle.h"
#include "platform/engine/gui/GUIPassRunner.h"
#include "scripts/flow/TouchGestures.h"
#include "tests/support/GuiTestInput.h"

namespace menutest {

// A new style whose normal state shows the picture at that resource path.
inline std::shared_ptr<engine::GUIStyle> StyleWith(const char* normalBackground) {
    auto style = std::make_shared<engine::GUIStyle>();
    style->normal.background = engine::Resources::Load<engine::Texture2D>(normalBackground);
    return style;
}

class GuiHost : public engine::ScriptBehaviour {
public:
    std::function<void()> draw;
    void OnGUI() override {
        if (draw) draw();
    }
};

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::GUIPassRunner::Install();
        engine::GUIPassRunner::Reset();
        scripts::TouchGestures::ResetToInitialState();
        engine::Resources::SetRoot(ARV_RESOURCE_DIR);
        engine::Screen::Configure(1080, 1920, 326);
    }
    void TearDown() override {
        scripts::TouchGestures::ResetToInitialState();
        engine::GUIPassRunner::Reset();
        engine::Engine::Reset();
    }

    // Draws `draw` in every GUI pass from the next frame on.
    void Show(std::function<void()> draw) {
        auto host = engine::GameObject::Create("Menu")->AddComponent<GuiHost>();
        host->draw = std::move(draw);
    }

    static engine::Vector2 ToInput(engine::Vector2 gui) { return arv_test::ToInput(gui); }
    // A press in one frame and its release in the next, at a GUI point.
    static void Tap(engine::Vector2 gui) { arv_test::PressAndRelease(gui); }

    static std::vector<std::string> ErrorLines() { return arv_test::ErrorLines(); }
};

}  // namespace menutest
