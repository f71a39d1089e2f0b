#include "app/arviewer/Trace.h"

#include <cmath>

#include "platform/engine/Renderer.h"
#include "platform/engine/Screen.h"
#include "platform/kit/CameraDevice.h"
#include "platform/kit/Kit.h"
#include "platform/kit/TrackableComponent.h"
#include "platform/media/movie/MoviePlayerController.h"
#include "scripts/flow/AppFlowController.h"
#include "scripts/flow/AppRoot.h"
#include "scripts/video/VideoSurface.h"
#include "scripts/video/VideoTapController.h"

namespace arviewer {
namespace {

// A target's content is shown while any renderer below it is on.
bool ContentShown(const engine::Ref<kit::TrackableComponent>& target) {
    // A target without renderers counts as not shown.
    for (const auto& r : target->GetComponentsInChildren<engine::Renderer>())
        if (r && r->enabled()) return true;
    return false;
}

TraceJson Targets() {
    // Starting from an explicit array makes a scene without targets write [] rather than null.
    TraceJson list = TraceJson::array();
    for (const auto& t : engine::Object::FindObjectsOfType<kit::TrackableComponent>()) {
        list.push_back({{"name", t->TargetName()}, {"status", t->CurrentStatus()}, {"shown", ContentShown(t)}});
    }
    return list;
}

// Which picture the plane's icon shows: "play", "busy", "error" or "none".
std::string IconName(scripts::VideoSurface& surface) {
    if (!surface.IconVisible()) return "none";
    auto icon = surface.IconObject();
    auto renderer = icon ? icon->GetComponent<engine::Renderer>() : engine::Ref<engine::Renderer>();
    if (!renderer) return "none";
    // The picture is matched against the surface's own three icons. If two of them were the same
    // texture, the earlier test would win: play, then busy, then error. An unknown picture reads
    // as "none".
    const auto picture = renderer->material()->mainTexture();
    if (!picture) return "none";
    if (picture == surface.playIcon) return "play";
    if (picture == surface.busyIcon) return "busy";
    if (picture == surface.errorIcon) return "error";
    return "none";
}

// What the plane's material shows: "video", "keyframe", "other" or "none".
std::string PlaneTexture(scripts::VideoSurface& surface) {
    auto renderer = surface.GetComponent<engine::Renderer>();
    auto material = renderer ? renderer->sharedMaterial() : engine::Ref<engine::Material>();
    const auto texture = material ? material->mainTexture() : engine::Ref<engine::Texture>();
    // Tested before the comparisons, so that a plane with no texture cannot match a video or
    // keyframe texture that is unset too.
    if (!texture) return "none";
    if (texture == surface.VideoTexture()) return "video";
    if (texture == surface.KeyframeTexture()) return "keyframe";
    return "other";
}

// The screen's auto-rotation switches, which the planes' full-screen routines
// set: portrait, portrait upside down, landscape left, landscape right.
TraceJson AutoRotation() {
    // These switches belong to the screen, not to a plane, so the surfaces of one trace line
    // repeat the same four values.
    return TraceJson::array({engine::Screen::autorotateToPortrait(), engine::Screen::autorotateToPortraitUpsideDown(),
                             engine::Screen::autorotateToLandscapeLeft(), engine::Screen::autorotateToLandscapeRight()});
}

// Where the plane's video is, in seconds (to the millisecond): what the
// player's position query answers, or during full-screen playback the time
// of the movie on screen. Null when the player has none to tell: no native
// player yet (or any more), or a state in which the query is refused, since
// asking then would log the refusal.
TraceJson Position(scripts::VideoSurface& surface) {
    auto& player = surface.Player();
    if (!player.hasHandle()) return nullptr;
    const auto state = player.GetStatus();
    double seconds = -1;
    if (state == scripts::MediaState::PlayingFullscreen) {
        if (auto movie = media::FindMoviePlayerInKeyWindow()) seconds = movie->CurrentPlaybackTime();
    } else if (static_cast<int>(state) >= 0 && static_cast<int>(state) <= static_cast<int>(scripts::MediaState::Ready)) {
        seconds = player.GetCurrentPosition();
    }
    if (!(seconds >= 0)) return nullptr;
    return std::round(seconds * 1000) / 1000;
}

TraceJson Surfaces() {
    TraceJson list = TraceJson::array();
    for (const auto& s : engine::Object::FindObjectsOfType<scripts::VideoSurface>()) {
        auto& surface = *s.operator->().operator->();
        list.push_back({{"name", surface.name()},
                        {"state", static_cast<int>(surface.State())},
                        {"icon", IconName(surface)},
                        {"enabled", surface.enabled()},
                        {"texture", PlaneTexture(surface)},
                        {"autorotate", AutoRotation()},
                        {"position", Position(surface)}});
    }
    return list;
}

// The error box is drawn instead of the flow once the kit has failed to start.
TraceJson InitErrorShown() {
    const auto root = engine::Object::FindObjectOfType<scripts::AppRoot>();
    return TraceJson(root && root->enabled() && root->initFailed());
}

}  // namespace

const std::vector<TraceField>& TraceFields() {
    static const std::vector<TraceField> fields = {
        {"flow", [] { return TraceJson(static_cast<int>(scripts::AppFlowController::state)); }},
        {"orientation", [] { return TraceJson(static_cast<int>(engine::Screen::orientation())); }},
        {"kitEnabled", [] {
             auto main = kit::Kit::Main();
             return TraceJson(main && main->enabled());
         }},
        {"focusMode", [] { return TraceJson(kit::ToString(kit::CameraDevice::Instance().focusMode())); }},
        {"surfaces", Surfaces},
        {"targets", Targets},
        {"fullscreenMode", [] { return TraceJson(scripts::VideoTapController::IsFullscreenMode()); }},
        {"initErrorShown", InitErrorShown},
    };
    return fields;
}

TraceJson TraceLine(int frame, double time) {
    TraceJson line;
    line["frame"] = frame;
    // Six decimals: 0.0166666675 is written as 0.016667.
    line["time"] = std::round(time * 1e6) / 1e6;  // no float noise in the file
    for (const auto& field : TraceFields()) line[field.key] = field.value();
    return line;
}

TraceWriter::TraceWriter(const std::filesystem::path& folder, const std::string& name)
    : out_(folder, name, OutputFile::Shown::AtOnce) {}

void TraceWriter::Write(int frame, double time) { out_.Write(TraceLine(frame, time).dump() + '\n'); }

}  // namespace arviewer
