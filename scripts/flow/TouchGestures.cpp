#include "scripts/flow/TouchGestures.h"

#include <algorithm>

#include "platform/engine/Debug.h"
#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"

namespace scripts {

namespace {

constexpr int kInitialDoubleTapMillis = 500;
constexpr float kInitialMaxTapDistance = 0.1f;
constexpr float kBackRepeatSeconds = 1.0f;
constexpr int kBackKeyCode = 27;  // escape, the device's back input
constexpr int kPrimaryPointer = 0;

}  // namespace

bool TouchGestures::inputConsumed = false;
engine::Event<> TouchGestures::onDoubleTap;
engine::Event<> TouchGestures::onSingleTap;
engine::Event<> TouchGestures::onBack;

float TouchGestures::lastBackTime = 0;
bool TouchGestures::backLatched = false;
bool TouchGestures::tapHandled = false;
int TouchGestures::doubleTapMillis = kInitialDoubleTapMillis;
float TouchGestures::maxTapDistance = kInitialMaxTapDistance;
bool TouchGestures::tapPending = false;
bool TouchGestures::pressConsumedUntilRelease = false;
engine::Vector3 TouchGestures::lastTapPosition;
TouchGestures::TimePoint TouchGestures::lastTapTime;
TouchGestures::Clock TouchGestures::clock;

void TouchGestures::Poll() {
    PollBack();
    const bool released = engine::Input::GetMouseButtonUp(kPrimaryPointer);
    const bool heldByWidget = released && pressConsumedUntilRelease;
    if (released) pressConsumedUntilRelease = false;
    if (inputConsumed || heldByWidget) {
        // A widget used the pointer: this frame's pointer belongs to it.
        inputConsumed = false;
        return;
    }
    PollTaps();
}

void TouchGestures::ConsumeUntilRelease() {
    // A press released in the frame it went down has had its release seen
    // by this frame's poll already; nothing is left to consume.
    if (engine::Input::GetMouseButtonUp(kPrimaryPointer)) return;
    pressConsumedUntilRelease = true;
}

// Best called while no tap is pending: lastTapTime keeps the old clock's reading and would be
// compared with the new clock's.
void TouchGestures::SetClock(Clock replacement) { clock = std::move(replacement); }

void TouchGestures::ResetToInitialState() {
    inputConsumed = false;
    onDoubleTap.Clear();
    onSingleTap.Clear();
    onBack.Clear();
    lastBackTime = 0;
    backLatched = false;
    tapHandled = false;
    doubleTapMillis = kInitialDoubleTapMillis;
    maxTapDistance = kInitialMaxTapDistance;
    tapPending = false;
    pressConsumedUntilRelease = false;
    lastTapPosition = engine::Vector3();
    lastTapTime = TimePoint();
    clock = nullptr;
}

void TouchGestures::PollBack() {
    // Only time opens the latch, not letting go of the key: after a raise at 10.0 s, a fresh press
    // at 10.5 s is ignored, and a poll at 11.1 s raises again if the key is down.
    if (engine::Time::time() - lastBackTime > kBackRepeatSeconds) backLatched = false;
    if (!engine::Input::GetKey(kBackKeyCode) || backLatched) return;
    if (onBack.HasHandlers()) onBack.Raise();
    backLatched = true;
    lastBackTime = engine::Time::time();
}

void TouchGestures::PollTaps() {
    if (engine::Input::GetMouseButtonUp(kPrimaryPointer)) {
        OnRelease();
    } else {
        OnNoRelease();
    }
}

void TouchGestures::OnRelease() {
    // Clears the mark left by a double tap; otherwise OnNoRelease would never report this release
    // as a single tap.
    tapHandled = false;
    if (!tapPending) {
        tapPending = true;
        RecordTap();
        return;
    }
    const auto elapsed = Now() - lastTapTime;
    if (elapsed < Window()) {
        const engine::Vector3 position = engine::Input::mousePosition();
        if (engine::Vector3::Distance(position, lastTapPosition) < TapDistanceLimit()) {
            // The pair keeps the first tap's time and place, so a third
            // release inside the same window makes another double tap.
            if (onDoubleTap.HasHandlers()) onDoubleTap.Raise();
            engine::Debug::Log(0, "Double tap");
            // tapPending stays true here, so this flag is what stops OnNoRelease from also
            // reporting a single tap for the pair.
            tapHandled = true;
            return;
        }
    }
    // Too late or too far: this release is the new first tap.
    RecordTap();
}

void TouchGestures::OnNoRelease() {
    if (tapHandled || !tapPending) return;
    if (!(Now() - lastTapTime > Window())) return;
    if (onSingleTap.HasHandlers()) onSingleTap.Raise();
    engine::Debug::Log(0, "Single tap");
    tapHandled = true;
    RecordTap();
    // Makes the next release a first tap again instead of measuring it against the one just
    // reported.
    tapPending = false;
}

void TouchGestures::RecordTap() {
    lastTapPosition = engine::Input::mousePosition();
    lastTapTime = Now();
}

// The limit is in pixels and does not depend on orientation: with the initial fraction 0.1, a 1080
// x 1920 screen gives 108 either way round.
float TouchGestures::TapDistanceLimit() {
    const int side = std::min(engine::Screen::width(), engine::Screen::height());
    return static_cast<float>(side) * maxTapDistance;
}

// A floating-point duration, so the elapsed time is compared with its fractions of a millisecond
// and not cut to whole ones.
std::chrono::duration<double, std::milli> TouchGestures::Window() {
    return std::chrono::duration<double, std::milli>(static_cast<double>(doubleTapMillis));
}

TouchGestures::TimePoint TouchGestures::Now() {
    return clock ? clock() : std::chrono::steady_clock::now();
}

}  // namespace scripts
