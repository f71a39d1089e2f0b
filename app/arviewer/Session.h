#pragma once
// The session file of arviewer: the screen, the platform, the kit's
// behaviour and a list of timed events (see docs/session-format.md).
//
// The whole file is checked before anything runs. The first fault is one
// SessionError whose message names the file, the place and the key, e.g.
//   "demo.json: events[3].tap: expected [x, y] with two numbers"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/kit/Kit.h"

namespace arviewer {

class SessionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class EventKind {
    Tap, DoubleTap, PointerDown, PointerUp, Drag, Key, Button, Target, Camera, AppPause, Movie, Snapshot, Quit
};

// One event of the file. Which members matter depends on the kind.
struct SessionEvent {
    int index = 0;   // position in the file's list, for messages
    float at = 0;    // engine seconds
    EventKind kind = EventKind::Quit;
    engine::Vector2 point;   // Tap, DoubleTap, PointerDown, PointerUp, Drag (its start): pixels from the top-left
    engine::Vector2 to;      // Drag: where the finger is lifted
    float hold = 0;          // Key; PointerDown (0: released only by a pointerUp); Drag (the move's time)
    std::string name;        // Key ("escape"), Button, Target, Movie ("done", "exitFullscreen"), Snapshot
    int status = 0;          // Target
    engine::Vector3 position, lookAt;  // Camera
    bool paused = false;     // AppPause
};

struct Session {
    std::string source;  // the file name used in messages
    int width = 1080;    // in portrait
    int height = 1920;
    float dpi = 326;
    int orientation = 1;
    int platform = 8;
    float frameRate = 60;
    float duration = 0;  // seconds; when the file gives none: one second after the last event ends
    kit::KitSettings kit;
    std::vector<SessionEvent> events;  // in time order
};

// Parses and checks a session; `sourceName` stands for the file in messages.
Session ParseSession(const std::string& json, const std::string& sourceName);
// Reads and parses a file (a file that cannot be read is a SessionError).
Session LoadSessionFile(const std::filesystem::path& file);

// What the loaded scene offers, for the checks that need it.
struct SceneFacts {
    std::vector<std::string> targetNames;
    bool hasCameraRig = false;
};
// The scene now loaded in the engine.
SceneFacts FactsOfLoadedScene();
// Refuses events that name a target the scene does not have, or move a
// camera rig it does not have.
void CheckSessionAgainstScene(const Session& session, const SceneFacts& scene);

}  // namespace arviewer
