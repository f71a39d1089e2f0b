#include "app/arviewer/Timeline.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"
#include "platform/kit/Kit.h"

namespace arviewer {
namespace {

constexpr double kDoubleTapGap = 0.15;
// Frame times are multiples of a float step; an event exactly on a frame
// must not slip to the next one by rounding.
constexpr double kFrameTolerance = 1e-4;

// Session points are pixels from the top-left; the engine's pointer counts
// from the bottom-left of the screen as it is now.
engine::Vector2 ToEngine(engine::Vector2 topLeft) {
    // Called when the action runs, not when it is built, so a rotation in between counts: y = 100
    // becomes 1820 on a screen 1920 high, but 980 at 1080.
    return {topLeft.x, static_cast<float>(engine::Screen::height()) - topLeft.y};
}

}  // namespace

Timeline::Timeline(const Session& session, TimelineEffects effects)
    : frameRate_(session.frameRate), effects_(std::move(effects)) {
    for (const auto& e : session.events) AddEvent(e);
    // A hold adds its release right after its press, though later events may fall between the two,
    // hence the sort. On equal frames insertion order decides: a tap's release on frame 11
    // precedes the next tap's press there.
    std::stable_sort(actions_.begin(), actions_.end(), [](const Action& a, const Action& b) {
        return a.frame != b.frame ? a.frame < b.frame : a.order < b.order;
    });
}

int Timeline::FrameOf(double seconds) const {
    // The tolerance is in frames, not seconds. At 60 frames per second 0.1f gives slightly more
    // than 6, which would round up to 7 without it; 0.11 (6.6) still gives 7.
    return static_cast<int>(std::ceil(seconds * frameRate_ - kFrameTolerance));
}

void Timeline::Add(int frame, std::function<void()> run) {
    actions_.push_back({frame, static_cast<int>(actions_.size()), std::move(run)});
}

void Timeline::AddEvent(const SessionEvent& e) {
    const int frame = FrameOf(e.at);
    const auto press = [this](int at, engine::Vector2 point) {
        Add(at, [point] { engine::Input::InjectPointerDown(ToEngine(point)); });
        Add(at + 1, [point] { engine::Input::InjectPointerUp(ToEngine(point)); });
    };
    const int released = std::max(FrameOf(e.at + e.hold), frame + 1);
    switch (e.kind) {
        case EventKind::Tap:
            press(frame, e.point);
            break;
        case EventKind::DoubleTap:
            press(frame, e.point);
            press(std::max(FrameOf(e.at + kDoubleTapGap), frame + 2), e.point);
            break;
        case EventKind::PointerDown:
            Add(frame, [p = e.point] { engine::Input::InjectPointerDown(ToEngine(p)); });
            if (e.hold > 0) Add(released, [p = e.point] { engine::Input::InjectPointerUp(ToEngine(p)); });
            break;
        case EventKind::PointerUp:
            Add(frame, [p = e.point] { engine::Input::InjectPointerUp(ToEngine(p)); });
            break;
        case EventKind::Drag:
            AddDrag(frame, released, e.point, e.to);
            break;
        case EventKind::Key: {
            constexpr int key = static_cast<int>(engine::KeyCode::Escape);
            Add(frame, [] { engine::Input::SetKeyHeld(key, true); });
            Add(released, [] { engine::Input::SetKeyHeld(key, false); });
            break;
        }
        case EventKind::Button:
            Add(frame, [name = e.name] { engine::Input::InjectButtonDown(name); });
            break;
        case EventKind::Target:
            Add(frame, [name = e.name, status = e.status] { kit::Kit::SetObservedStatus(name, status); });
            break;
        case EventKind::Camera:
            Add(frame, [position = e.position, lookAt = e.lookAt] { kit::Kit::SetCameraPose(position, lookAt); });
            break;
        case EventKind::AppPause:
            Add(frame, [paused = e.paused] { engine::Engine::SetApplicationPaused(paused); });
            break;
        case EventKind::Movie:
            Add(frame, [this, how = e.name] {
                if (effects_.movie) effects_.movie(how);
            });
            break;
        case EventKind::Snapshot:
            Add(frame, [this, name = e.name] {
                if (effects_.snapshot) effects_.snapshot(name);
            });
            break;
        case EventKind::Quit:
            Add(frame, [] { engine::Application::Quit(); });
            break;
    }
}

// Down at `from` in frame `down`, then one step along the line in each
// frame up to `arrive`, which reaches `to`; lifted there one frame later, so
// that the last step is still a move of a held finger.
void Timeline::AddDrag(int down, int arrive, engine::Vector2 from, engine::Vector2 to) {
    Add(down, [from] { engine::Input::InjectPointerDown(ToEngine(from)); });
    for (int frame = down + 1; frame <= arrive; ++frame) {
        const float along = static_cast<float>(frame - down) / static_cast<float>(arrive - down);
        const engine::Vector2 at{from.x + (to.x - from.x) * along, from.y + (to.y - from.y) * along};
        Add(frame, [at] { engine::Input::InjectPointerMove(ToEngine(at)); });
    }
    Add(arrive + 1, [to] { engine::Input::InjectPointerUp(ToEngine(to)); });
}

void Timeline::RunFrame(int frame) {
    // Using <= also picks up actions of frames that were skipped.
    while (next_ < actions_.size() && actions_[next_].frame <= frame) {
        const auto& action = actions_[next_++];
        action.run();
    }
}

}  // namespace arviewer
