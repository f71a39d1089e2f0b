#pragma once
// Shared pieces of the GUI tests: a fresh engine with the pass runner
// installed and a GL context (so textures have names the draw list can
// show), textures to tell styles apart, and short ways to run passes.

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/gui/GUI.h"
#include "platform/engine/gui/GUILayout.h"
#include "platform/engine/gui/GUIPassRunner.h"
#include "platform/engine/gui/GUIUtility.h"
#include "platform/gl/EglContext.h"

namespace guitest {

using engine::EventType;
using engine::Rect;
using engine::Vector2;

inline void EnsureGlContext() {
    static gl::EglContext context;  // one for the whole test program
    context.MakeCurrent();
}

class GuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureGlContext();
        engine::Engine::Reset();
        engine::Screen::Configure(480, 800, 160);
        engine::GUIPassRunner::Install();
    }
    void TearDown() override {
        engine::GUIPassRunner::Reset();
        engine::Engine::Reset();
    }

    static std::vector<std::string> ErrorLines() {
        std::vector<std::string> out;
        for (const auto& e : engine::Debug::Entries())
            if (e.level == engine::LogLevel::Error) out.push_back(e.text);
        return out;
    }
};

// A 1x1 texture of one colour, to recognise which background was drawn.
inline engine::Ref<engine::Texture2D> Swatch(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return engine::Texture2D::CreateWithPixels(1, 1, {r, g, b, 255});
}

// A test name from a case's `name` field.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& param) {
    std::string n = param.param.name;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
}

inline unsigned NameOf(const engine::Ref<engine::Texture2D>& texture) {
    return texture->GetNativeTextureID();
}

// One pass of `type` with the pointer at `pointer` over one OnGUI.
inline void Pass(EventType type, Vector2 pointer, const std::function<void()>& onGUI) {
    engine::GUIPassRunner::RunPass(type, pointer, {onGUI});
}

// The passes of a frame as the runner sends them, with `inputs` between
// the Layout and the Repaint pass.
inline void Frame(const std::function<void()>& onGUI, Vector2 pointer = {},
                  const std::vector<EventType>& inputs = {}) {
    Pass(EventType::Layout, pointer, onGUI);
    for (const EventType type : inputs) Pass(type, pointer, onGUI);
    Pass(EventType::Repaint, pointer, onGUI);
}

// The quads of the last Repaint that show `texture`, screen rectangles after
// their transform.
inline std::vector<engine::render::Rect> QuadsShowing(unsigned texture) {
    std::vector<engine::render::Rect> out;
    for (const auto& c : engine::GUIPassRunner::RepaintList().commands)
        if (const auto* q = std::get_if<engine::render::QuadCommand>(&c.content); q && q->texture == texture)
            out.push_back(c.transform.Apply(q->rect));
    return out;
}

inline std::vector<engine::render::TextCommand> Texts() {
    std::vector<engine::render::TextCommand> out;
    for (const auto& c : engine::GUIPassRunner::RepaintList().commands)
        if (const auto* t = std::get_if<engine::render::TextCommand>(&c.content)) out.push_back(*t);
    return out;
}

}  // namespace guitest
