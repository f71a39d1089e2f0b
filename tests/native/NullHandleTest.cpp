/*
 * Calls the listed entry functions of the video helper with a null handle and checks that each
 * gives a fixed result and writes no log line. The table at the end of the suite supplies a name,
 * a callable and a result for each case, and one parameterized test runs them. A separate test
 * shows that the reserved query answers 0 for a real handle as well.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>

#include "native/video_player/VideoPlayerHelper.h"
#include "tests/native/PlayerTestSupport.h"

namespace {

struct NullCase {
    const char* entry;
    // The result is converted to double, so entry functions with different arithmetic return types
    // can share one table.
    std::function<double()> call;
    double expected;
};

void PrintTo(const NullCase& c, std::ostream* out) { *out << c.entry; }

class NullHandle : public testing::TestWithParam<NullCase> {};

TEST_P(NullHandle, ReturnsTheNullResultAndLogsNothing) {
    // The capture has to exist before the call, otherwise a line logged by the call would go
    // unnoticed.
    testsupport::LogCapture log;
    EXPECT_EQ(GetParam().call(), GetParam().expected) << GetParam().entry;
    EXPECT_TRUE(log.Lines().empty());
}

INSTANTIATE_TEST_SUITE_P(Entries, NullHandle, testing::Values(
    NullCase{"Destroy", [] { return videoHelperDestroy(nullptr); }, 0},
    NullCase{"Load", [] { return videoHelperLoad(nullptr, "av.mp4", 2, 1, 0.0f); }, 0},
    NullCase{"Unload", [] { return videoHelperUnload(nullptr); }, 0},
    NullCase{"IsPlayableOnTexture", [] { return videoHelperIsPlayableOnTexture(nullptr); }, 0},
    NullCase{"IsPlayableFullscreen", [] { return videoHelperIsPlayableFullscreen(nullptr); }, 0},
    NullCase{"SetVideoTextureID", [] { return videoHelperSetVideoTextureID(nullptr, 7); }, 0},
    NullCase{"GetStatus", [] { return videoHelperGetStatus(nullptr); }, 5},
    NullCase{"GetVideoWidth", [] { return videoHelperGetVideoWidth(nullptr); }, 0},
    NullCase{"GetVideoHeight", [] { return videoHelperGetVideoHeight(nullptr); }, 0},
    NullCase{"GetLength", [] { return videoHelperGetLength(nullptr); }, 0},
    NullCase{"Play", [] { return videoHelperPlay(nullptr, 0, -1.0f); }, 0},
    NullCase{"Pause", [] { return videoHelperPause(nullptr); }, 0},
    NullCase{"Stop", [] { return videoHelperStop(nullptr); }, 0},
    NullCase{"UpdateVideoData", [] { return videoHelperUpdateVideoData(nullptr); }, 5},
    NullCase{"SeekTo", [] { return videoHelperSeekTo(nullptr, 1.0f); }, 0},
    NullCase{"GetCurrentPosition", [] { return videoHelperGetCurrentPosition(nullptr); }, 0},
    NullCase{"SetVolume", [] { return videoHelperSetVolume(nullptr, 0.5f); }, 0},
    NullCase{"ReservedQuery", [] { return videoHelperReservedQuery(nullptr); }, 0},
    NullCase{"OnPause", [] {
                 // The call's own result is not used here; the fixed 0 fits the common signature,
                 // so this case checks the silent return.
                 videoHelperOnPause(nullptr);
                 return 0;
             }, 0}));

TEST(ReservedQuery, IsZeroForAValidHandleToo) {
    void* player = videoHelperCreate();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(videoHelperReservedQuery(player), 0);
    EXPECT_EQ(videoHelperDestroy(player), 1);
}

}  // namespace
