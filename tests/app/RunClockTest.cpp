#include "app/arviewer/RunClock.h"

#include <gtest/gtest.h>

#include "platform/media/MediaClock.h"

namespace arviewer {
namespace {

// While a run lives the media clock is its engine time, stepped by the
// runner; afterwards it is the monotonic clock again.
TEST(RunClockTest, TheMediaClockReadsTheRunsTimeWhileItLives) {
    {
        RunClock clock;
        EXPECT_EQ(media::CurrentMediaTime(), 0.0);
        clock.Advance(1.0 / 30);
        EXPECT_EQ(media::CurrentMediaTime(), 1.0 / 30);
        EXPECT_EQ(media::CurrentMediaTime(), 1.0 / 30) << "nothing moves it between frames";
    }
    const double monotonic = media::MonotonicSeconds();
    EXPECT_NEAR(media::CurrentMediaTime(), monotonic, 1.0);
}

}  // namespace
}  // namespace arviewer
