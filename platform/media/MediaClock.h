#pragma once
// The media clock: monotonic seconds from an arbitrary origin.
//
// Tests replace its source to drive time by hand.

#include <functional>

namespace media {

using ClockSource = std::function<double()>;

// Seconds of the monotonic clock, or of the source set below.
double CurrentMediaTime();

// Makes CurrentMediaTime read `source` (an empty source restores the
// monotonic clock). The source is called from any thread.
void SetMediaClockSource(ClockSource source);

// The monotonic clock itself, whatever source is set.
double MonotonicSeconds();

}  // namespace media
