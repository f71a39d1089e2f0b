/*
 * Checks how a frame's time is judged against the playback clock, as in sync, ahead or behind, by
 * running a table of times through one parameterised test. A second test covers the cut of the
 * clock to whole milliseconds on its own. All of it is plain arithmetic, with no player or running
 * clock.
 */
#include "native/video_player/FrameSync.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using native::SyncStatus;

struct SyncCase {
    const char* what;
    double pts;
    double clock;
    float fps;
    SyncStatus expected;
};

void PrintTo(const SyncCase& c, std::ostream* out) { *out << c.what; }

class DecideSync : public testing::TestWithParam<SyncCase> {};

TEST_P(DecideSync, ComparesTheFrameWithTheClockInWholeMilliseconds) {
    const SyncCase& c = GetParam();
    EXPECT_EQ(native::DecideSync(c.pts, c.clock, 1.0f / c.fps), c.expected) << c.what;
}

// The tolerance is one frame period, 0.04 s at 25 fps. Clock 1.0009 is first cut to 1.0, so a
// frame at 1.0405 is 0.0405 early and held; uncut it would be 0.0396 early and in sync.
INSTANTIATE_TEST_SUITE_P(Cases, DecideSync, testing::Values(
    SyncCase{"on time", 1.0, 1.0, 25, SyncStatus::InSync},
    SyncCase{"just under a period early", 1.039, 1.0, 25, SyncStatus::InSync},
    SyncCase{"exactly a period early is held", 1.04, 1.0, 25, SyncStatus::FrameAhead},
    SyncCase{"far early is held", 3.0, 1.0, 25, SyncStatus::FrameAhead},
    SyncCase{"just under a period late", 0.961, 1.0, 25, SyncStatus::InSync},
    SyncCase{"exactly a period late is dropped", 0.96, 1.0, 25, SyncStatus::FrameBehind},
    SyncCase{"far late is dropped", 0.0, 1.0, 25, SyncStatus::FrameBehind},
    SyncCase{"clock truncated to the millisecond", 1.0405, 1.0009, 25, SyncStatus::FrameAhead},
    SyncCase{"clock truncation keeps a near frame", 0.9605, 1.0009, 25, SyncStatus::InSync},
    SyncCase{"30 fps tolerance", 0.5, 0.533, 30, SyncStatus::InSync},
    SyncCase{"30 fps one period late", 0.5, 0.534, 30, SyncStatus::FrameBehind}));

TEST(ClockInWholeMilliseconds, TruncatesTowardZero) {
    EXPECT_DOUBLE_EQ(native::ClockInWholeMilliseconds(1.0009), 1.0);
    EXPECT_DOUBLE_EQ(native::ClockInWholeMilliseconds(0.0419999), 0.041);
    EXPECT_DOUBLE_EQ(native::ClockInWholeMilliseconds(-0.0015), -0.001);
}

}  // namespace
