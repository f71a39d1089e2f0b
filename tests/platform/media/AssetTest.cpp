/*
 * Checks what media::Asset reports before, during and after its asynchronous track load. Creating
 * an asset only looks at the kind of URL, so a missing or damaged file shows up as a Failed status
 * once the load has ended. LoadAndWait blocks until the completion callback has run, and the tests
 * then query status, tracks and duration.
 */
#include "platform/media/Asset.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <ostream>

#include "tests/platform/media/TestMedia.h"

namespace {

// Loads the tracks and waits for the one completion.
void LoadAndWait(media::Asset& asset) {
    std::mutex m;
    std::condition_variable done;
    int completions = 0;
    asset.LoadTracksAsync([&] {
        std::lock_guard<std::mutex> lock(m);
        ++completions;
        done.notify_all();
    });
    std::unique_lock<std::mutex> lock(m);
    // ASSERT returns only from this helper, so after a timeout the calling test carries on.
    ASSERT_TRUE(done.wait_for(lock, std::chrono::seconds(20), [&] { return completions > 0; }));
    EXPECT_EQ(completions, 1);
}

TEST(Asset, OnlyFileUrlsMakeAnAsset) {
    EXPECT_EQ(media::Asset::Create(*media::Url::FromString("http://host/a.mp4")), nullptr);
    // The path does not exist, yet an asset is made, because the file is not needed until loading.
    EXPECT_NE(media::Asset::Create(media::Url::FileUrl("/no/such/file.mp4")), nullptr);
}

// One clip and what it should report. For clips without video the size and rate are placeholders,
// as the test returns before comparing them.
struct TrackCase {
    const char* file;
    size_t videoTracks;
    size_t audioTracks;
    double width, height;
    float frameRate;
    double duration;
};

void PrintTo(const TrackCase& c, std::ostream* out) { *out << c.file; }

class AssetTracks : public testing::TestWithParam<TrackCase> {};

TEST_P(AssetTracks, ReportsTracksSizeRateAndDuration) {
    const TrackCase& c = GetParam();
    auto asset = media::Asset::Create(media::Url::FileUrl(testmedia::Path(c.file)));
    EXPECT_EQ(asset->TracksWithMediaType(media::MediaType::Video).size(), 0u);  // nothing before loading
    LoadAndWait(*asset);
    ASSERT_EQ(asset->StatusOfTracks(nullptr), media::KeyValueStatus::Loaded);
    auto video = asset->TracksWithMediaType(media::MediaType::Video);
    auto audio = asset->TracksWithMediaType(media::MediaType::Audio);
    ASSERT_EQ(video.size(), c.videoTracks);
    EXPECT_EQ(audio.size(), c.audioTracks);
    EXPECT_NEAR(asset->DurationSeconds(), c.duration, 0.1);
    if (video.empty()) return;
    EXPECT_EQ(video[0].naturalWidth, c.width);
    EXPECT_EQ(video[0].naturalHeight, c.height);
    EXPECT_NEAR(video[0].nominalFrameRate, c.frameRate, 0.1);
    if (!audio.empty()) {
        EXPECT_NE(video[0].trackId, audio[0].trackId);
    }
}

// The rate of vfr.mp4 is an average: 25 frames in 1.56 s give about 16.03 per second.
INSTANTIATE_TEST_SUITE_P(Clips, AssetTracks, testing::Values(
    TrackCase{"av.mp4", 1, 1, 64, 48, 25, 2.0},
    TrackCase{"video_only.mp4", 1, 0, 64, 48, 25, 2.0},
    TrackCase{"audio_only.m4a", 0, 1, 0, 0, 0, 1.0},
    TrackCase{"padded.mp4", 1, 0, 322, 240, 25, 1.0},
    TrackCase{"vfr.mp4", 1, 0, 64, 48, 16.03f, 1.56},
    TrackCase{"cover.m4a", 0, 1, 0, 0, 0, 1.0}));

class AssetFailure : public testing::TestWithParam<const char*> {};

TEST_P(AssetFailure, FailsWithADescription) {
    auto asset = media::Asset::Create(media::Url::FileUrl(testmedia::Path(GetParam())));
    LoadAndWait(*asset);
    std::string error;
    EXPECT_EQ(asset->StatusOfTracks(&error), media::KeyValueStatus::Failed);
    // The description has to contain the file name, so that a logged error points to its clip.
    EXPECT_NE(error.find(GetParam()), std::string::npos) << error;
    EXPECT_TRUE(asset->TracksWithMediaType(media::MediaType::Video).empty());
}

INSTANTIATE_TEST_SUITE_P(Files, AssetFailure, testing::Values("missing.mp4", "empty.mp4", "corrupt.mp4"));

TEST(Asset, ALoadAfterTheEndAnswersAtOnce) {
    auto asset = media::Asset::Create(media::Url::FileUrl(testmedia::Path("video_only.mp4")));
    LoadAndWait(*asset);
    int calls = 0;
    asset->LoadTracksAsync([&calls] { ++calls; });
    // The callback has run before LoadTracksAsync returns, so no waiting is needed here.
    EXPECT_EQ(calls, 1);
}

TEST(Asset, ReleasedWhileLoadingWaitsForTheLoader) {
    bool completed = false;
    {
        auto asset = media::Asset::Create(media::Url::FileUrl(testmedia::Path("av.mp4")));
        asset->LoadTracksAsync([&completed] { completed = true; });
    }
    // The block above dropped the test's only reference in mid-load. The callback writes to a
    // local of this test, so it must have finished by the time the release returns.
    EXPECT_TRUE(completed);
}

}  // namespace
