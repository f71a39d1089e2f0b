#pragma once
// Input and log helpers for tests that drive the engine stand-in frame by
// frame: touches given in GUI pixels (top-left origin), taps timed by the
// engine's clock, and the error lines logged so far.

#include <chrono>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "scripts/flow/TouchGestures.h"

namespace arv_test {

// A GUI point as the input system takes it (bottom-left origin).
inline engine::Vector2 ToInput(engine::Vector2 gui) {
    return {gui.x, static_cast<float>(engine::Screen::height()) - gui.y};
}

// A press in one frame and its release in the next, at a GUI point.
inline void PressAndRelease(engine::Vector2 gui) {
    engine::Input::InjectPointerDown(ToInput(gui));
    engine::Engine::RunFrame();
    engine::Input::InjectPointerUp(ToInput(gui));
    engine::Engine::RunFrame();
}

// The tap window follows engine time, so taps are deterministic.
inline void TimeTapsByEngineClock() {
    scripts::TouchGestures::SetClock([] {
        return scripts::TouchGestures::TimePoint() +
               std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                   std::chrono::duration<double>(engine::Time::time()));
    });
}

// The texts of the error-level log entries so far.
inline std::vector<std::string> ErrorLines() {
    std::vector<std::string> out;
    for (const auto& e : engine::Debug::Entries())
        if (e.level == engine::LogLevel::Error) out.push_back(e.text);
    return out;
}

}  // namespace arv_test
