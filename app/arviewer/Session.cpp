#include "app/arviewer/Session.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/engine/JsonText.h"
#include "platform/engine/LocalFiles.h"
#include "platform/engine/Object.h"
#include "platform/engine/Printable.h"
#include "platform/kit/CameraDevice.h"
#include "platform/kit/KitArManager.h"
#include "platform/kit/TrackableComponent.h"

namespace arviewer {
namespace {

using Json = nlohmann::json;

constexpr int kMaxScreenSide = 16384;
// The upper limit is also written out in the frameRate message in ParseSession; change the two
// together.
constexpr float kMaxFrameRate = 240;
constexpr float kMaxDuration = 24 * 3600;
// Used only by EndOf, to leave room for the second tap when the session gives no duration.
constexpr float kDoubleTapGap = 0.15f;
// The message for a bad snapshot name repeats this number as text.
constexpr std::size_t kMaxSnapshotName = 64;

const std::vector<std::string>& ActionKeys() {
    static const std::vector<std::string> keys = {"tap", "doubleTap", "pointerDown", "pointerUp", "drag", "key",
                                                  "button", "target", "camera", "appPause", "movie", "snapshot", "quit"};
    return keys;
}

std::string Join(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& item : items) out += (out.empty() ? "" : ", ") + item;
    return out;
}

// A stream prints up to six significant digits and no trailing zeros, so 2.5 gives "2.5" where
// std::to_string would give "2.500000", and a float 0.15 widened to double still reads "0.15".
std::string Number(double value) {
    std::ostringstream s;
    s << value;
    return s.str();
}

// Reads values of one file, naming the file and the place in every fault.
class Checker {
public:
    explicit Checker(std::string source) : source_(std::move(source)) {}

    [[noreturn]] void Fail(const std::string& place, const std::string& message) const {
        // Keys and values of the file are quoted: a NUL in them would cut the message short.
        throw SessionError(engine::Printable(source_ + ": " + (place.empty() ? "" : place + ": ") + message));
    }

    void OnlyKeys(const Json& object, const std::string& place, const std::vector<std::string>& allowed) const {
        for (const auto& [key, value] : object.items()) {
            if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
                Fail(Place(place, key), "unknown key (known: " + Join(allowed) + ")");
        }
    }
    const Json& Object(const Json& value, const std::string& place) const {
        if (!value.is_object()) Fail(place, "expected an object");
        return value;
    }
    // Values out of range are shown as the file writes them.
    double Real(const Json& value, const std::string& place, double low, double high, const std::string& what) const {
        if (!value.is_number()) Fail(place, "expected " + what);
        const double v = value.get<double>();
        if (!(v >= low && v <= high)) Fail(place, "expected " + what + ", got " + value.dump());
        return v;
    }
    int Integer(const Json& value, const std::string& place, int low, int high, const std::string& what) const {
        if (!value.is_number_integer()) Fail(place, "expected " + what);
        if (!engine::IntegerWithin(value, low, high)) Fail(place, "expected " + what + ", got " + value.dump());
        return value.get<int>();
    }
    bool Bool(const Json& value, const std::string& place) const {
        if (!value.is_boolean()) Fail(place, "expected true or false");
        return value.get<bool>();
    }
    std::string String(const Json& value, const std::string& place, const std::string& what) const {
        if (!value.is_string() || value.get<std::string>().empty()) Fail(place, "expected " + what);
        return value.get<std::string>();
    }
    std::vector<double> Numbers(const Json& value, const std::string& place, std::size_t count,
                                const std::string& what) const {
        if (!value.is_array() || value.size() != count) Fail(place, "expected " + what);
        std::vector<double> out;
        for (const auto& v : value) {
            if (!v.is_number()) Fail(place, "expected " + what);
            out.push_back(v.get<double>());
        }
        return out;
    }

    // Joins a path for messages: "screen" and "dpi" give "screen.dpi", while a key at the top
    // level stands alone.
    static std::string Place(const std::string& place, const std::string& key) {
        return place.empty() ? key : place + "." + key;
    }

private:
    std::string source_;
};

// Keys that are absent keep the defaults of Session. The contains test before each read is needed,
// because operator[] on a const object must not be asked for a missing key.
void ReadScreen(const Checker& c, const Json& screen, Session& s) {
    c.Object(screen, "screen");
    c.OnlyKeys(screen, "screen", {"width", "height", "dpi", "orientation"});
    const std::string side = "a whole number of pixels from 1 to " + std::to_string(kMaxScreenSide);
    if (screen.contains("width")) s.width = c.Integer(screen["width"], "screen.width", 1, kMaxScreenSide, side);
    if (screen.contains("height")) s.height = c.Integer(screen["height"], "screen.height", 1, kMaxScreenSide, side);
    if (screen.contains("dpi")) s.dpi = static_cast<float>(c.Real(screen["dpi"], "screen.dpi", 1, 10000, "a dpi from 1 to 10000"));
    if (screen.contains("orientation"))
        s.orientation = c.Integer(screen["orientation"], "screen.orientation", 1, 5,
                                  "an orientation number from 1 to 5 (1 portrait, 2 upside down, 3 landscape left, "
                                  "4 landscape right, 5 auto-rotation)");
}

// Fills the settings that PrepareEngine later hands to the kit. Each name under "refuse" has to be
// one that CameraDevice knows, so a typing error stops the run instead of refusing nothing.
void ReadKit(const Checker& c, const Json& kitJson, kit::KitSettings& k) {
    c.Object(kitJson, "kit");
    c.OnlyKeys(kitJson, "kit", {"startAt", "initError", "refuse"});
    if (kitJson.contains("startAt"))
        k.startAt = static_cast<float>(c.Real(kitJson["startAt"], "kit.startAt", 0, kMaxDuration, "seconds, 0 or more"));
    if (kitJson.contains("initError"))
        k.initError = c.Integer(kitJson["initError"], "kit.initError", INT32_MIN, INT32_MAX, "an integer code (0: none)");
    if (kitJson.contains("refuse")) {
        const auto& list = kitJson["refuse"];
        if (!list.is_array()) c.Fail("kit.refuse", "expected a list of camera operation names");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string place = "kit.refuse[" + std::to_string(i) + "]";
            const std::string known = "a camera operation (one of " + Join(kit::CameraDevice::OperationNames()) + ")";
            const std::string op = c.String(list[i], place, known);
            if (!kit::CameraDevice::IsOperationName(op)) c.Fail(place, "unknown camera operation \"" + op + "\"; expected " + known);
            k.refusedCameraCalls.push_back(op);
        }
    }
}

// A point of a pointer event lies on the screen as the session starts it:
// a landscape orientation swaps the portrait sides.
engine::Vector2 ReadScreenPoint(const Checker& c, const Json& value, const std::string& place, const Session& s) {
    const auto p = c.Numbers(value, place, 2, "[x, y] with two numbers");
    const bool landscape = s.orientation == 3 || s.orientation == 4;
    const int width = landscape ? s.height : s.width;
    const int height = landscape ? s.width : s.height;
    if (p[0] < 0 || p[1] < 0 || p[0] > width || p[1] > height)
        c.Fail(place, "the point [" + Number(p[0]) + ", " + Number(p[1]) + "] lies outside the screen (" +
                          std::to_string(width) + " x " + std::to_string(height) + " in its orientation)");
    return engine::Vector2{static_cast<float>(p[0]), static_cast<float>(p[1])};
}

// Without dots or slashes a name stays a single file in the output folder once ".png" is added:
// "../a" and "a.b" are both refused. The ranges are spelled out, so the result does not depend on
// the locale.
bool IsSnapshotName(const std::string& name) {
    if (name.empty() || name.size() > kMaxSnapshotName) return false;
    return std::all_of(name.begin(), name.end(), [](char ch) {
        return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' ||
               ch == '-';
    });
}

// Reads the one action of an event into `e`; `place` is "events[i]".
void ReadAction(const Checker& c, const Json& event, const std::string& key, const std::string& place,
                const Session& s, SessionEvent& e) {
    const Json& v = event[key];
    const std::string at = place + "." + key;
    // Every point of an event is checked here, and only here.
    const auto point = [&](const Json& value, const std::string& where) { return ReadScreenPoint(c, value, where, s); };
    const auto hold = [&](bool required) {
        if (!event.contains("hold")) {
            if (required) c.Fail(place, "a \"" + key + "\" event needs \"hold\" (seconds)");
            return 0.0f;
        }
        return static_cast<float>(c.Real(event["hold"], place + ".hold", 1e-3, kMaxDuration, "seconds above 0"));
    };
    const std::vector<std::string> common = {"at", key};
    if (key == "tap" || key == "doubleTap" || key == "pointerUp") {
        c.OnlyKeys(event, place, common);
        e.kind = key == "tap" ? EventKind::Tap : key == "doubleTap" ? EventKind::DoubleTap : EventKind::PointerUp;
        e.point = point(v, at);
    } else if (key == "pointerDown") {
        c.OnlyKeys(event, place, {"at", key, "hold"});
        e.kind = EventKind::PointerDown;
        e.point = point(v, at);
        e.hold = hold(false);
    } else if (key == "drag") {
        c.OnlyKeys(event, place, {"at", key, "hold"});
        e.kind = EventKind::Drag;
        if (!v.is_array() || v.size() != 2) c.Fail(at, "expected [[x0, y0], [x1, y1]]: where the finger goes down and up");
        e.point = point(v[0], at + "[0]");
        e.to = point(v[1], at + "[1]");
        e.hold = hold(true);
    } else if (key == "key") {
        c.OnlyKeys(event, place, {"at", key, "hold"});
        e.kind = EventKind::Key;
        e.name = c.String(v, at, "a key name (escape)");
        if (e.name != "escape") c.Fail(at, "unknown key name \"" + e.name + "\" (known: escape)");
        e.hold = hold(true);
    } else if (key == "button") {
        c.OnlyKeys(event, place, common);
        e.kind = EventKind::Button;
        e.name = c.String(v, at, "a button name");
    } else if (key == "target") {
        c.OnlyKeys(event, place, {"at", key, "status"});
        e.kind = EventKind::Target;
        e.name = c.String(v, at, "a target name");
        if (!event.contains("status")) c.Fail(place, "a \"target\" event needs \"status\"");
        e.status = c.Integer(event["status"], place + ".status", 0, kit::kHighestTrackableStatus,
                             "a target status from 0 to " + std::to_string(kit::kHighestTrackableStatus));
    } else if (key == "camera") {
        c.OnlyKeys(event, place, common);
        e.kind = EventKind::Camera;
        c.Object(v, at);
        c.OnlyKeys(v, at, {"position", "lookAt"});
        for (const char* part : {"position", "lookAt"}) {
            if (!v.contains(part)) c.Fail(at, std::string("missing \"") + part + "\"");
            const auto p = c.Numbers(v[part], at + "." + part, 3, "[x, y, z] with three numbers");
            (std::string(part) == "position" ? e.position : e.lookAt) =
                engine::Vector3{static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])};
        }
    } else if (key == "appPause") {
        c.OnlyKeys(event, place, common);
        e.kind = EventKind::AppPause;
        e.paused = c.Bool(v, at);
    } else if (key == "movie") {
        c.OnlyKeys(event, place, common);
        e.kind = EventKind::Movie;
        e.name = c.String(v, at, "\"done\" or \"exitFullscreen\"");
        if (e.name != "done" && e.name != "exitFullscreen") c.Fail(at, "expected \"done\" or \"exitFullscreen\"");
    } else if (key == "snapshot") {
        c.OnlyKeys(event, place, common);
        e.kind = EventKind::Snapshot;
        e.name = c.String(v, at, "a snapshot name");
        if (!IsSnapshotName(e.name))
            c.Fail(at, "a snapshot name has 1 to 64 letters, digits, '_' or '-' (it names a file in the output folder)");
    } else {  // quit
        c.OnlyKeys(event, place, common);
        e.kind = EventKind::Quit;
        if (!c.Bool(v, at)) c.Fail(at, "expected true");
    }
}

// Settles the time and which single action the event has, then leaves the action's own values to
// ReadAction. The Session passed in is the one being filled, with its screen already read.
SessionEvent ReadEvent(const Checker& c, const Json& event, std::size_t index, const Session& s) {
    const std::string place = "events[" + std::to_string(index) + "]";
    c.Object(event, place);
    SessionEvent e;
    // Kept so that CheckSessionAgainstScene can still name the place, such as events[3], after the
    // JSON is gone.
    e.index = static_cast<int>(index);
    if (!event.contains("at")) c.Fail(place, "missing \"at\" (seconds from the start)");
    e.at = static_cast<float>(c.Real(event["at"], place + ".at", 0, kMaxDuration, "seconds, 0 or more"));

    std::vector<std::string> actions;
    for (const auto& key : ActionKeys())
        if (event.contains(key)) actions.push_back(key);
    // Prefers the more helpful message: {"at": 1, "tpa": [5, 5]} is reported as the unknown key
    // events[0].tpa, and "no action" is left for events that hold nothing but "at", "hold" or
    // "status".
    if (actions.empty()) {
        for (const auto& [key, value] : event.items())
            if (key != "at" && key != "hold" && key != "status") c.Fail(place + "." + key, "unknown key (known actions: " + Join(ActionKeys()) + ")");
        c.Fail(place, "no action (one of " + Join(ActionKeys()) + ")");
    }
    // One event holding both "tap" and "quit" is refused, so the order of two effects is always
    // given by the list.
    if (actions.size() > 1) c.Fail(place, "more than one action (" + Join(actions) + "); give each its own event");
    ReadAction(c, event, actions.front(), place, s, e);
    return e;
}

// When the event's effects are over, for the default duration.
float EndOf(const SessionEvent& e) {
    // A double tap has no hold but lasts until its second tap. For the others a key at 2 s held
    // for 1.5 s ends at 3.5 s, and an event without a hold ends when it starts.
    if (e.kind == EventKind::DoubleTap) return e.at + kDoubleTapGap;
    return e.at + e.hold;
}

}  // namespace

Session ParseSession(const std::string& json, const std::string& sourceName) {
    const Checker c(sourceName);
    Json root;
    try {
        root = engine::ParseJsonText(json);
    } catch (const Json::exception& error) {  // a syntax fault, or any other fault of the JSON library
        c.Fail("", std::string("not valid JSON (") + error.what() + ")");
    } catch (const engine::JsonNumberOutOfRange& error) {
        c.Fail(error.place(), "the number " + error.written() + " is out of range");
    }
    if (!root.is_object()) c.Fail("", "expected a JSON object at the top");
    c.OnlyKeys(root, "", {"screen", "platform", "frameRate", "duration", "kit", "events"});

    Session s;
    s.source = sourceName;
    if (root.contains("screen")) ReadScreen(c, root["screen"], s);
    if (root.contains("platform")) {
        s.platform = c.Integer(root["platform"], "platform", 0, 11, "the engine's platform code (0, 8 or 11)");
        if (s.platform != 0 && s.platform != 8 && s.platform != 11)
            c.Fail("platform", "expected the engine's platform code (0, 8 or 11), got " + std::to_string(s.platform));
    }
    if (root.contains("frameRate"))
        s.frameRate = static_cast<float>(c.Real(root["frameRate"], "frameRate", 1, kMaxFrameRate, "frames per second from 1 to 240"));
    const bool hasDuration = root.contains("duration");
    if (hasDuration)
        s.duration = static_cast<float>(c.Real(root["duration"], "duration", 1e-3, kMaxDuration, "seconds above 0"));
    if (root.contains("kit")) ReadKit(c, root["kit"], s.kit);

    if (root.contains("events")) {
        const auto& list = root["events"];
        if (!list.is_array()) c.Fail("events", "expected a list of events");
        std::set<std::string> snapshots;
        for (std::size_t i = 0; i < list.size(); ++i) {
            SessionEvent e = ReadEvent(c, list[i], i, s);
            const std::string at = "events[" + std::to_string(i) + "].at";
            if (!s.events.empty() && e.at < s.events.back().at)
                c.Fail(at, Number(e.at) + " is earlier than the event before it (" + Number(s.events.back().at) + ")");
            if (hasDuration && e.at >= s.duration)
                c.Fail(at, Number(e.at) + " is not before the end of the session (duration " + Number(s.duration) + ")");
            if (e.kind == EventKind::Snapshot && !snapshots.insert(e.name).second)
                c.Fail("events[" + std::to_string(i) + "].snapshot", "the name \"" + e.name + "\" is used twice");
            s.events.push_back(std::move(e));
        }
    }
    if (!hasDuration) {
        float end = 0;
        for (const auto& e : s.events) end = std::max(end, EndOf(e));
        s.duration = end + 1.0f;
    }
    return s;
}

Session LoadSessionFile(const std::filesystem::path& file) {
    const std::string name = file.string();
    // Looked at before it is opened: opening a FIFO would block.
    const std::string notAFile = engine::NotARegularFile(engine::KindOfFile(file));
    if (!notAFile.empty()) throw SessionError(name + ": " + notAFile);
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) throw SessionError(name + ": cannot be read");
    return ParseSession(text.str(), name);
}

// Gathers what the session check needs from the live scene, so it has to run after the scene is
// loaded. Keeping the facts in a plain struct lets the check itself work without the engine.
SceneFacts FactsOfLoadedScene() {
    SceneFacts facts;
    for (const auto& t : engine::Object::FindObjectsOfType<kit::TrackableComponent>())
        facts.targetNames.push_back(t->TargetName());
    facts.hasCameraRig = static_cast<bool>(kit::KitArManager::Instance().ArCameraRig());
    return facts;
}

// Stops at the first event that the scene cannot serve. A session with neither target nor camera
// events passes with any scene.
void CheckSessionAgainstScene(const Session& session, const SceneFacts& scene) {
    const Checker c(session.source);
    for (const auto& e : session.events) {
        const std::string place = "events[" + std::to_string(e.index) + "]";
        if (e.kind == EventKind::Target &&
            std::find(scene.targetNames.begin(), scene.targetNames.end(), e.name) == scene.targetNames.end()) {
            // Lists the scene's own target names to help with a misspelt one, and leaves the list
            // out when the scene has none.
            c.Fail(place + ".target", "the scene has no target \"" + e.name + "\"" +
                                          (scene.targetNames.empty() ? "" : " (it has: " + Join(scene.targetNames) + ")"));
        }
        if (e.kind == EventKind::Camera && !scene.hasCameraRig)
            c.Fail(place + ".camera", "the scene has no CameraRig to move");
    }
}

}  // namespace arviewer
