/*
 * Holds the single mutable record that the engine's static classes share through State(): clock,
 * input, screen, log, hooks, waiting coroutines and pending requests. Requests such as a scene
 * load are only flags here, and the frame loop acts on them at its own point in the frame.
 */
#pragma once
// Engine-internal: the process-wide state behind the static API classes.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Coroutine.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Handheld.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Screen.h"

namespace engine {

class ScriptBehaviour;

// One waiting coroutine. It shares ownership of the routine but only refers to the owner, and an
// entry whose owner is gone is dropped without being stepped.
struct RoutineEntry {
    Ref<ScriptBehaviour> owner;
    std::shared_ptr<IEnumerator> routine;
    enum class Wait { NextFrame, Seconds, EndOfFrame } wait = Wait::NextFrame;
    // Checked for Seconds waits too, before resumeAt.
    int notBeforeFrame = 0;  // frame index from which a next-frame/end-of-frame wait may resume
    double resumeAt = 0;     // engine time for Seconds
};

// The held members last across frames, while pointerDown, pointerUp and buttonsDown are cleared at
// the end of each frame.
struct InputState {
    bool pointerHeld = false;
    bool pointerDown = false;
    bool pointerUp = false;
    Vector2 pointer;
    std::set<int> keysHeld;
    std::set<std::string> buttonsDown;
};

struct ScreenState {
    int portraitWidth = 1080;
    int portraitHeight = 1920;
    float dpi = 326;
    ScreenOrientation requested = ScreenOrientation::Portrait;
    ScreenOrientation concrete = ScreenOrientation::Portrait;
    ScreenOrientation device = ScreenOrientation::Portrait;
    bool autoPortrait = true;
    bool autoPortraitUpsideDown = true;
    bool autoLandscapeLeft = true;
    bool autoLandscapeRight = true;
};

struct EngineState {
    // Time
    double time = 0;
    float step = 1.0f / 60.0f;
    // Index of the current frame, raised at the very end of RunFrame; between frames it is already
    // that of the next one.
    int frame = 0;
    int currentStep = 0;

    InputState input;
    ScreenState screen;

    std::vector<LogEntry> log;
    std::function<void(const LogEntry&)> sink;

    std::vector<FullScreenMovieCall> movieCalls;
    int glInvalidations = 0;

    std::map<FrameHook, std::function<void()>> hooks;
    std::vector<RoutineEntry> routines;

    bool quitRequested = false;
    bool paused = false;
    RuntimePlatform platform = RuntimePlatform::IPhonePlayer;
    std::string firstScene;
    bool sceneLoadRequested = false;
};

EngineState& State();
// Back to defaults, keeping the log sink only when keepSink.
void ResetState();

}  // namespace engine
