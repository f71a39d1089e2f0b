/*
 * Checks that media time follows an injected source and otherwise the monotonic clock.
 */
#include "platform/media/MediaClock.h"

#include <gtest/gtest.h>

namespace {

TEST(MediaClock, FollowsAnInjectedSourceAndReturnsToTheMonotonicClock) {
    double now = 12.5;
    media::SetMediaClockSource([&now] { return now; });
    EXPECT_EQ(media::CurrentMediaTime(), 12.5);
    now = 13.0;
    EXPECT_EQ(media::CurrentMediaTime(), 13.0);
    // The source refers to a local variable, so it must be removed before the test returns.
    media::SetMediaClockSource(nullptr);
    double first = media::CurrentMediaTime();
    double second = media::CurrentMediaTime();
    EXPECT_LE(first, second);
    EXPECT_NEAR(first, media::MonotonicSeconds(), 1.0);
}

}  // namespace
