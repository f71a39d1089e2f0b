/*
 * Checks that RunLoop::Run blocks while a valid timer is scheduled and returns once there is none.
 */
#include "platform/media/RunLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/media/MediaClock.h"

namespace {

TEST(RunLoop, RepeatsUntilTheTimerIsInvalidatedInItsCallback) {
    media::RunLoop loop;
    int fired = 0;
    double started = media::MonotonicSeconds();
    loop.ScheduleRepeatingTimer(0.01, [&fired](media::RepeatingTimer& timer) {
        if (++fired == 5) timer.Invalidate();
    });
    loop.Run();
    double elapsed = media::MonotonicSeconds() - started;
    EXPECT_EQ(fired, 5);
    // Five intervals of 0.01 s make 0.05 s; the limit leaves a tenth of that for timing error.
    EXPECT_GE(elapsed, 0.045);  // five intervals, not a busy spin
    EXPECT_LT(elapsed, 2.0);
}

TEST(RunLoop, InvalidationFromAnotherThreadEndsTheLoopAtOnce) {
    media::RunLoop loop;
    std::atomic<int> fired{0};
    // With a 60 s interval the timer cannot fire during the test, so a prompt return from Run can
    // only come from Invalidate waking the waiting loop.
    auto timer = loop.ScheduleRepeatingTimer(60.0, [&fired](media::RepeatingTimer&) { ++fired; });
    std::thread runner([&loop] { loop.Run(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    double before = media::MonotonicSeconds();
    timer->Invalidate();
    runner.join();
    EXPECT_LT(media::MonotonicSeconds() - before, 1.0);
    EXPECT_EQ(fired.load(), 0);
    EXPECT_FALSE(timer->IsValid());
}

TEST(RunLoop, RunWithNoTimerReturnsAtOnce) {
    media::RunLoop loop;
    loop.Run();
    SUCCEED();
}

}  // namespace
