/*
 * Judges a frame by its signed distance from the clock, cut to milliseconds first.
 */
#include "native/video_player/FrameSync.h"

#include <cmath>
#include <cstdint>

namespace native {

double ClockInWholeMilliseconds(double clockSeconds) {
    auto milliseconds = static_cast<int64_t>(clockSeconds * 1000.0);
    return static_cast<double>(milliseconds) / 1000.0;
}

SyncStatus DecideSync(double framePresentationTime, double clockSeconds, float framePeriod) {
    double delta = ClockInWholeMilliseconds(clockSeconds) - framePresentationTime;
    if (std::fabs(delta) < static_cast<double>(framePeriod)) return SyncStatus::InSync;
    // With a period of 0 even an exact match fails the test above and counts as behind.
    return delta >= 0 ? SyncStatus::FrameBehind : SyncStatus::FrameAhead;
}

}  // namespace native
