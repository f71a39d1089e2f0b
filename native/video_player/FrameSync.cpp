#include "native/video_player/FrameSync.h"

#include <cmath>

namespace native {

double ClockInWholeMilliseconds(double clockSeconds) {
    // Truncated in floating point: the same as through an integer for any
    // real clock, and defined for every value a clock source might give.
    return std::trunc(clockSeconds * 1000.0) / 1000.0;
}

SyncStatus DecideSync(double framePresentationTime, double clockSeconds, float framePeriod) {
    double delta = ClockInWholeMilliseconds(clockSeconds) - framePresentationTime;
    if (std::fabs(delta) < static_cast<double>(framePeriod)) return SyncStatus::InSync;
    // With a period of 0 even an exact match fails the test above and counts as behind.
    return delta >= 0 ? SyncStatus::FrameBehind : SyncStatus::FrameAhead;
}

}  // namespace native
