#include "app/arviewer/RunClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/media/MediaClock.h"

namespace arviewer {
namespace {

// While a run lives the media clock is its engine time: from a frame's time
// it runs on with the wall, but never past the next frame's time however
// long the frame takes. Afterwards it is the monotonic clock again.
TEST(RunClockTest, TheMediaClockRunsWithinAFrameUpToTheNextFramesTime) {
    {
        RunClock clock;
        EXPECT_EQ(media::CurrentMediaTime(), 0.0) << "no frame has begun";
        clock.BeginFrame(2.0, 0.05);
        const double early = media::CurrentMediaTime();
        EXPECT_GE(early, 2.0);
        EXPECT_LE(early, 2.05);
        std::this_thread::sleep_for(std::chrono::milliseconds(120));
        EXPECT_DOUBLE_EQ(media::CurrentMediaTime(), 2.05) << "a long frame stops the clock at the next frame's time";
        clock.BeginFrame(2.05, 0.05);
        EXPECT_GE(media::CurrentMediaTime(), 2.05);
    }
    EXPECT_NEAR(media::CurrentMediaTime(), media::MonotonicSeconds(), 1.0);
}

}  // namespace
}  // namespace arviewer
