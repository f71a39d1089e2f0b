#pragma once
// The session's events as actions on frame numbers.
//
// An event at time t falls in the first frame whose time is at least t. A
// tap is a press in that frame and a release in the next; a double tap is
// two taps 150 ms apart; a hold releases in the first frame at or after
// t + hold (at least one frame after the press); a drag moves the pointer
// in every frame up to t + hold and releases it in the frame after. Actions
// of one frame run in the order of the file, in step 1 of the frame.

#include <functional>
#include <string>
#include <vector>

#include "app/arviewer/Session.h"

namespace arviewer {

// What the actions do beyond the engine's and the kit's own calls.
struct TimelineEffects {
    std::function<void(const std::string& name)> snapshot;
    std::function<void(const std::string& how)> movie;  // "done" or "exitFullscreen"
};

class Timeline {
public:
    Timeline(const Session& session, TimelineEffects effects);
    // The actions refer to the timeline itself: it stays where it was made.
    Timeline(const Timeline&) = delete;
    Timeline& operator=(const Timeline&) = delete;

    // Runs the actions of `frame` (call once per frame, frames in order).
    void RunFrame(int frame);
    // The frame in which an event at `seconds` happens.
    int FrameOf(double seconds) const;
    std::size_t PendingActions() const { return actions_.size() - next_; }

private:
    struct Action {
        int frame;
        int order;
        std::function<void()> run;
    };
    void Add(int frame, std::function<void()> run);
    void AddEvent(const SessionEvent& e);
    void AddDrag(int down, int arrive, engine::Vector2 from, engine::Vector2 to);

    float frameRate_;
    TimelineEffects effects_;
    std::vector<Action> actions_;
    std::size_t next_ = 0;
};

}  // namespace arviewer
