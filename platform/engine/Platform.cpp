// The small static API classes over the engine state: Time, Screen, Input,
// Application, Debug, Handheld, GL.
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/EngineState.h"
#include "platform/engine/GL.h"
#include "platform/engine/Handheld.h"
#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"

namespace engine {

// The one engine state, built on the first call, so code that runs during static initialisation
// can use it whatever the link order. The API classes below keep no data of their own and go
// through this reference.
EngineState& State() {
    static EngineState state;
    return state;
}

// Assigns a fresh state over the old one instead of replacing the object, so references obtained
// from State() stay valid. Everything in it goes back to its default at once, including the log,
// the log sink, held keys and pending quit or scene requests.
void ResetState() { State() = EngineState{}; }

// --- Time -------------------------------------------------------------------

float Time::time() { return static_cast<float>(State().time); }
float Time::deltaTime() { return State().step; }
int Time::frameCount() { return State().frame; }

// --- Screen -----------------------------------------------------------------

const char* ToString(ScreenOrientation orientation) {
    switch (orientation) {
        case ScreenOrientation::Unknown: return "Unknown";
        case ScreenOrientation::Portrait: return "Portrait";
        case ScreenOrientation::PortraitUpsideDown: return "PortraitUpsideDown";
        case ScreenOrientation::LandscapeLeft: return "LandscapeLeft";
        case ScreenOrientation::LandscapeRight: return "LandscapeRight";
        case ScreenOrientation::AutoRotation: return "AutoRotation";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "Unknown";
}

namespace {

bool IsLandscape(ScreenOrientation o) {
    return o == ScreenOrientation::LandscapeLeft || o == ScreenOrientation::LandscapeRight;
}

// Tells orientations the screen can really have from the two that cannot be shown. Settle and
// SetDeviceOrientation use it to keep such values out of `concrete` and `device`.
bool IsConcrete(ScreenOrientation o) {
    return o != ScreenOrientation::Unknown && o != ScreenOrientation::AutoRotation;
}

bool AutoRotationAllows(const ScreenState& s, ScreenOrientation o) {
    switch (o) {
        case ScreenOrientation::Portrait: return s.autoPortrait;
        case ScreenOrientation::PortraitUpsideDown: return s.autoPortraitUpsideDown;
        case ScreenOrientation::LandscapeLeft: return s.autoLandscapeLeft;
        case ScreenOrientation::LandscapeRight: return s.autoLandscapeRight;
        // Unknown and AutoRotation end here, so a device with no usable orientation never turns
        // the screen.
        default: return false;
    }
}

// Under auto-rotation the screen follows the device where the flags allow it.
void Settle(ScreenState& s) {
    if (s.requested == ScreenOrientation::AutoRotation) {
        // When the flag forbids the device's orientation, the screen keeps the one it has. With
        // Portrait showing, the device at LandscapeLeft and autoLandscapeLeft false, it stays
        // Portrait; setting that flag later turns it, because the setter settles again.
        if (AutoRotationAllows(s, s.device)) s.concrete = s.device;
    } else if (IsConcrete(s.requested)) {
        // A fixed request wins over both the device and the flags. A request of Unknown matches
        // neither branch and leaves the screen as it is.
        s.concrete = s.requested;
    }
}

}  // namespace

int Screen::width() {
    const auto& s = State().screen;
    // Sizes are stored for portrait and swapped on reading. Configured as 1080 x 1920, the screen
    // reports 1080 x 1920 in portrait and 1920 x 1080 in either landscape.
    return IsLandscape(s.concrete) ? s.portraitHeight : s.portraitWidth;
}

int Screen::height() {
    const auto& s = State().screen;
    return IsLandscape(s.concrete) ? s.portraitWidth : s.portraitHeight;
}

float Screen::dpi() { return State().screen.dpi; }
ScreenOrientation Screen::orientation() { return State().screen.concrete; }
ScreenOrientation Screen::requestedOrientation() { return State().screen.requested; }

void Screen::set_orientation(ScreenOrientation value) {
    auto& s = State().screen;
    // Stored before settling, because Settle decides from `requested`. orientation() then gives
    // the settled result, while requestedOrientation() can still give AutoRotation.
    s.requested = value;
    Settle(s);
}

bool Screen::autorotateToPortrait() { return State().screen.autoPortrait; }
bool Screen::autorotateToPortraitUpsideDown() { return State().screen.autoPortraitUpsideDown; }
bool Screen::autorotateToLandscapeLeft() { return State().screen.autoLandscapeLeft; }
bool Screen::autorotateToLandscapeRight() { return State().screen.autoLandscapeRight; }

// Each flag setter settles at once, so newly allowing the device's current orientation turns the
// screen. Under a fixed request the flag is only remembered.
void Screen::set_autorotateToPortrait(bool v) { State().screen.autoPortrait = v; Settle(State().screen); }
void Screen::set_autorotateToPortraitUpsideDown(bool v) {
    State().screen.autoPortraitUpsideDown = v;
    Settle(State().screen);
}
void Screen::set_autorotateToLandscapeLeft(bool v) {
    State().screen.autoLandscapeLeft = v;
    Settle(State().screen);
}
void Screen::set_autorotateToLandscapeRight(bool v) {
    State().screen.autoLandscapeRight = v;
    Settle(State().screen);
}

void Screen::Configure(int portraitWidth, int portraitHeight, float dpi) {
    auto& s = State().screen;
    // Width and height must be those of the portrait position. The orientation does not depend on
    // them, so there is nothing to settle.
    s.portraitWidth = portraitWidth;
    s.portraitHeight = portraitHeight;
    s.dpi = dpi;
}

void Screen::SetDeviceOrientation(ScreenOrientation concrete) {
    if (!IsConcrete(concrete)) return;
    auto& s = State().screen;
    // Remembered even under a fixed request, so a later switch to AutoRotation can follow it
    // straight away.
    s.device = concrete;
    Settle(s);
}

// --- Input ------------------------------------------------------------------

bool Input::GetMouseButtonDown(int button) { return button == 0 && State().input.pointerDown; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && State().input.pointerUp; }
bool Input::GetMouseButton(int button) { return button == 0 && State().input.pointerHeld; }
Vector3 Input::mousePosition() { return {State().input.pointer.x, State().input.pointer.y, 0}; }
bool Input::GetKey(int keyCode) { return State().input.keysHeld.count(keyCode) != 0; }
bool Input::GetButtonDown(const std::string& name) { return State().input.buttonsDown.count(name) != 0; }

void Input::InjectPointerDown(Vector2 position) {
    auto& in = State().input;
    in.pointer = position;
    // Down and up are separate marks beside the held flag. A press and release injected together
    // leave both marks set while pointerHeld is already false, so a quick tap is still seen by
    // GetMouseButtonDown and GetMouseButtonUp.
    in.pointerDown = true;
    in.pointerHeld = true;
}

void Input::InjectPointerUp(Vector2 position) {
    auto& in = State().input;
    in.pointer = position;
    in.pointerUp = true;
    in.pointerHeld = false;
}

void Input::InjectPointerMove(Vector2 position) { State().input.pointer = position; }

void Input::SetKeyHeld(int keyCode, bool held) {
    if (held) State().input.keysHeld.insert(keyCode);
    else State().input.keysHeld.erase(keyCode);
}

void Input::InjectButtonDown(const std::string& name) { State().input.buttonsDown.insert(name); }

// --- Application -------------------------------------------------------------

void Application::Quit() { State().quitRequested = true; }
bool Application::isQuitRequested() { return State().quitRequested; }
RuntimePlatform Application::platform() { return State().platform; }
void Application::SetPlatform(RuntimePlatform platform) { State().platform = platform; }

void Application::LoadLevel(int index) {
    // Index 0 is the only scene. Any other index, negative ones included, logs an error and
    // requests nothing.
    if (index != 0) {
        Debug::LogError("Application.LoadLevel: there is no scene " + std::to_string(index));
        return;
    }
    // The load is only requested here, so the calling script finishes with the current scene still
    // in place.
    State().sceneLoadRequested = true;
}

// --- Debug --------------------------------------------------------------------

void Debug::Log(LogLevel level, const std::string& text) {
    auto& s = State();
    const LogEntry entry{level, text};
    s.log.push_back(entry);
    // The entry is stored first, so a sink that reads Entries() finds it there. The sink gets the
    // local copy, not the stored element, which would be left dangling if the sink logged again
    // and the vector grew.
    if (s.sink) s.sink(entry);
}

void Debug::Log(int level, const std::string& text) {
    // 0 is Info and 1 is Warning; every other number, such as 7 or -1, counts as Error.
    const LogLevel l = level == 0 ? LogLevel::Info : level == 1 ? LogLevel::Warning : LogLevel::Error;
    Log(l, text);
}

// Refers to the live log: later Log calls may move its entries and ClearLog removes them, so copy
// what must be kept.
const std::vector<LogEntry>& Debug::Entries() { return State().log; }
void Debug::ClearLog() { State().log.clear(); }
void Debug::SetSink(std::function<void(const LogEntry&)> sink) { State().sink = std::move(sink); }

// --- Handheld, GL ---------------------------------------------------------------

bool Handheld::PlayFullScreenMovie(const std::string& path, Color background,
                                   FullScreenMovieControlMode controlMode,
                                   FullScreenMovieScalingMode scalingMode) {
    // The call is recorded with its arguments for MovieCalls() and reported as a success; nothing
    // is played here.
    State().movieCalls.push_back({path, background, controlMode, scalingMode});
    return true;
}

const std::vector<FullScreenMovieCall>& Handheld::MovieCalls() { return State().movieCalls; }

void GL::InvalidateState() { ++State().glInvalidations; }
int GL::invalidateStateCount() { return State().glInvalidations; }

}  // namespace engine
