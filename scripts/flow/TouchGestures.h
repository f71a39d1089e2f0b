#pragma once
// TouchGestures: turns the primary pointer and the held escape key into three
// app-wide events: a single tap, a double tap and a back request.
//
// A static class: the scene root calls Poll once per frame, before it ticks
// the screen flow. Widgets that used the pointer in their GUI pass set
// inputConsumed, so that the next Poll ignores the pointer in that frame
// (and a press on a menu does not also count as a tap on the camera view).
// The GUI passes come after the poll in a frame, so a widget that sees a
// press go down cannot mark its release in time: a screen that covers the
// camera view calls ConsumeUntilRelease instead, and the release of that
// press, however many frames later, is no tap either.
//
// Two clocks:
//   - the back latch runs on the engine's time since start: the event is
//     raised when the key is first seen held, then again at the first poll
//     more than one second after the previous raise while it stays held;
//   - the tap window runs on a monotonic clock (steady by default, never
//     stepped by a time-zone change or clock sync), which a test or a
//     deterministic runner may replace with SetClock.
// Both window comparisons are strict: a second release at exactly the
// window, or at exactly the distance limit, is not a double tap; a single
// tap is reported only once more than the window has passed.
//
// Handlers run inside Poll and nothing is caught there: a throwing handler
// ends that poll, and the state it would have recorded afterwards is not
// recorded (so the event comes again at a later poll).

#include <chrono>
#include <functional>

#include "platform/engine/Event.h"
#include "platform/engine/Math.h"

namespace scripts {

class TouchGestures {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    using Clock = std::function<TimePoint()>;

    TouchGestures() = delete;

    // Once per frame, from the scene root's Update.
    static void Poll();

    // Set by widgets that used the pointer; only Poll clears it.
    static bool inputConsumed;
    // The press that went down in this frame belongs to a widget up to and
    // including its release; Poll forgets it at the release.
    static void ConsumeUntilRelease();
    static engine::Event<> onDoubleTap;
    static engine::Event<> onSingleTap;
    static engine::Event<> onBack;

    // Replaces the tap window's clock; an empty function restores the
    // steady clock.
    static void SetClock(Clock clock);

    // Every static back to its value before the first poll, handlers
    // removed and the steady clock restored (for tests and a fresh run).
    static void ResetToInitialState();

private:
    static void PollBack();
    static void PollTaps();
    static void OnRelease();
    static void OnNoRelease();
    static void RecordTap();
    static float TapDistanceLimit();
    static std::chrono::duration<double, std::milli> Window();
    static TimePoint Now();

    static float lastBackTime;  // engine seconds
    static bool backLatched;
    static bool tapHandled;
    static int doubleTapMillis;
    static float maxTapDistance;  // fraction of the shorter screen side
    static bool tapPending;
    static bool pressConsumedUntilRelease;
    static engine::Vector3 lastTapPosition;  // pixels
    static TimePoint lastTapTime;
    static Clock clock;
};

}  // namespace scripts
