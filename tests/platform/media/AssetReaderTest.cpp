/*
 * Reads the test clips through media::AssetReader and identifies pictures by their content, since
 * the centre pixel's colour encodes the frame index. LoadedAsset blocks until the tracks are
 * loaded, StartedReader attaches the video output and starts reading, and ReadAll collects indices
 * and times until the reader returns null. That order matters, because an asset lists no tracks
 * before its load has ended. Null stands for both completion and failure, so tests that must tell
 * them apart check Status() afterwards.
 */
#include "platform/media/AssetReader.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <ostream>
#include <vector>

#include "tests/platform/media/TestMedia.h"

namespace {

// Turns the asynchronous load into a blocking call. The flag is written and tested under the
// mutex, and the predicate is checked before sleeping, so a callback that has already run is not
// missed.
std::shared_ptr<media::Asset> LoadedAsset(const std::string& file) {
    auto asset = media::Asset::Create(media::Url::FileUrl(testmedia::Path(file)));
    std::mutex m;
    std::condition_variable done;
    bool finished = false;
    asset->LoadTracksAsync([&] {
        std::lock_guard<std::mutex> lock(m);
        finished = true;
        done.notify_all();
    });
    std::unique_lock<std::mutex> lock(m);
    done.wait_for(lock, std::chrono::seconds(20), [&] { return finished; });
    return asset;
}

// Needs an asset whose tracks are loaded. The checks are EXPECT because ASSERT works only in
// functions returning void; for the same reason a missing video track is handled by returning the
// reader unstarted.
std::unique_ptr<media::AssetReader> StartedReader(const std::shared_ptr<media::Asset>& asset, double start) {
    auto reader = std::make_unique<media::AssetReader>(asset);
    auto video = asset->TracksWithMediaType(media::MediaType::Video);
    EXPECT_FALSE(video.empty());
    if (video.empty()) return reader;
    EXPECT_TRUE(reader->CanAddBgraOutput(video[0]));
    reader->AddBgraOutput(video[0]);
    EXPECT_FALSE(reader->CanAddBgraOutput(video[0]));  // one output per reader
    reader->SetTimeRangeFrom(start);
    EXPECT_TRUE(reader->StartReading());
    return reader;
}

// Index encoded in the centre pixel of a BGRA picture.
int CentreIndex(const media::PixelBuffer& pixels) {
    // Rows are stepped by BytesPerRow, not by width times 4, because they can be padded. In a
    // 64x48 picture with 256-byte rows the centre lies at 24 * 256 + 32 * 4 = 6272.
    const uint8_t* p = pixels.BaseAddress() + (pixels.Height() / 2) * pixels.BytesPerRow() + (pixels.Width() / 2) * 4;
    // BGRA stores blue first, so red is at p[2].
    return testmedia::IndexOfColour(p[2], p[1], p[0]);
}

struct ReadResult {
    std::vector<int> indices;
    std::vector<double> times;
};

ReadResult ReadAll(media::AssetReader& reader) {
    ReadResult result;
    while (auto sample = reader.CopyNextSampleBuffer()) {
        result.indices.push_back(CentreIndex(sample->pixels));
        result.times.push_back(sample->presentationTime);
    }
    return result;
}

TEST(AssetReader, ReadsEveryFrameInOrderThenCompletes) {
    auto asset = LoadedAsset("video_only.mp4");
    auto reader = StartedReader(asset, 0);
    EXPECT_EQ(reader->Status(), media::AssetReaderStatus::Reading);
    ReadResult read = ReadAll(*reader);
    // The clip runs 2 s at 25 frames per second, hence 50 frames 0.04 s apart.
    ASSERT_EQ(read.indices.size(), 50u);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(read.indices[static_cast<size_t>(i)], i);
        EXPECT_NEAR(read.times[static_cast<size_t>(i)], i * 0.04, 1e-6);
    }
    EXPECT_EQ(reader->Status(), media::AssetReaderStatus::Completed);
    // Reading past the end keeps returning null instead of starting over.
    EXPECT_EQ(reader->CopyNextSampleBuffer(), nullptr);
}

struct StartCase {
    double start;
    int firstIndex;
};

void PrintTo(const StartCase& c, std::ostream* out) { *out << "start " << c.start; }

class ReaderStart : public testing::TestWithParam<StartCase> {};

TEST_P(ReaderStart, FramesEndingBeforeTheStartAreSkipped) {
    auto asset = LoadedAsset("video_only.mp4");
    auto reader = StartedReader(asset, GetParam().start);
    ReadResult read = ReadAll(*reader);
    ASSERT_FALSE(read.indices.empty());
    EXPECT_EQ(read.indices.front(), GetParam().firstIndex);
    EXPECT_EQ(read.indices.back(), 49);
    EXPECT_EQ(read.indices.size(), static_cast<size_t>(50 - GetParam().firstIndex));
}

// Frame k covers k * 0.04 up to (k + 1) * 0.04. Starts of 1.0, 1.01 and 1.039 all fall within
// frame 25 (1.00 to 1.04), so it is still delivered and 25 frames remain; 1.96 leaves frame 49
// alone.
INSTANTIATE_TEST_SUITE_P(Starts, ReaderStart, testing::Values(
    StartCase{0.0, 0}, StartCase{1.0, 25}, StartCase{1.01, 25}, StartCase{1.039, 25}, StartCase{1.96, 49}));

TEST(AssetReader, StartAtTheEndCompletesWithoutFrames) {
    auto asset = LoadedAsset("video_only.mp4");
    // Frame 49 ends at exactly 2.0, so nothing is left to read, and that counts as completion, not
    // failure.
    auto reader = StartedReader(asset, 2.0);
    EXPECT_EQ(reader->CopyNextSampleBuffer(), nullptr);
    EXPECT_EQ(reader->Status(), media::AssetReaderStatus::Completed);
}

TEST(AssetReader, PadsRowsOfAnOddWidthAndKeepsTheNaturalSize) {
    auto asset = LoadedAsset("padded.mp4");
    auto reader = StartedReader(asset, 0);
    auto sample = reader->CopyNextSampleBuffer();
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->pixels.Width(), 322);
    EXPECT_EQ(sample->pixels.Height(), 240);
    // The pixels of a row take 322 * 4 = 1288 bytes, and the next multiple of 64 is 1344, which
    // leaves 56 bytes of padding.
    EXPECT_EQ(sample->pixels.BytesPerRow(), 1344);
    // The last pixel of the last row holds the picture, not padding.
    const uint8_t* last = sample->pixels.BaseAddress() + 239 * 1344 + 321 * 4;
    EXPECT_EQ(testmedia::IndexOfColour(last[2], last[1], last[0]), 0);
    EXPECT_EQ(last[3], 255);
}

TEST(AssetReader, VariableFrameRateKeepsEachFramesOwnTime) {
    auto asset = LoadedAsset("vfr.mp4");
    auto reader = StartedReader(asset, 0);
    ReadResult read = ReadAll(*reader);
    ASSERT_EQ(read.indices.size(), 25u);
    EXPECT_NEAR(read.times[9], 0.36, 1e-6);
    EXPECT_NEAR(read.times[10], 0.40, 1e-6);
    // Frames are 0.04 s apart up to index 10, then the gap doubles. Times computed from a fixed
    // rate would give 0.44 here.
    EXPECT_NEAR(read.times[11], 0.48, 1e-6);
    EXPECT_EQ(read.indices[11], 11);
}

TEST(AssetReader, TruncatedFileEndsEarlyWithoutAFrameOutOfOrder) {
    auto asset = LoadedAsset("truncated.mp4");
    ASSERT_EQ(asset->StatusOfTracks(nullptr), media::KeyValueStatus::Loaded);
    auto reader = StartedReader(asset, 0);
    ReadResult read = ReadAll(*reader);
    // How many frames survive the cut is left open; what counts is that those delivered run from 0
    // without a gap or a swap.
    EXPECT_LT(read.indices.size(), 50u);
    for (size_t i = 0; i < read.indices.size(); ++i) EXPECT_EQ(read.indices[i], static_cast<int>(i));
    auto status = reader->Status();
    EXPECT_TRUE(status == media::AssetReaderStatus::Completed || status == media::AssetReaderStatus::Failed);
}

TEST(AssetReader, FramesOfAnotherSizeAreScaledToTheNaturalSize) {
    auto asset = LoadedAsset("size_change.ts");
    auto reader = StartedReader(asset, 0);
    int frames = 0;
    while (auto sample = reader->CopyNextSampleBuffer()) {
        EXPECT_EQ(sample->pixels.Width(), 64);
        EXPECT_EQ(sample->pixels.Height(), 48);
        EXPECT_EQ(sample->pixels.BytesPerRow(), 256);
        // Frame k of each half shows index k (the colour code restarts).
        EXPECT_EQ(CentreIndex(sample->pixels), frames % 10) << "frame " << frames;
        ++frames;
    }
    // Both halves of 10 frames must arrive, so the change of size in the middle neither ends the
    // reading nor drops a frame.
    EXPECT_EQ(frames, 20);
    EXPECT_EQ(reader->Status(), media::AssetReaderStatus::Completed);
}

TEST(AssetReader, WithoutAnOutputItFailsToStart) {
    auto asset = LoadedAsset("video_only.mp4");
    media::AssetReader reader(asset);
    EXPECT_FALSE(reader.StartReading());
    EXPECT_EQ(reader.Status(), media::AssetReaderStatus::Failed);
    EXPECT_FALSE(reader.ErrorDescription().empty());
    // After a failed start a read returns null, so a caller's read loop ends at once.
    EXPECT_EQ(reader.CopyNextSampleBuffer(), nullptr);
}

TEST(AssetReader, AudioTrackIsNotABgraOutput) {
    auto asset = LoadedAsset("av.mp4");
    media::AssetReader reader(asset);
    auto audio = asset->TracksWithMediaType(media::MediaType::Audio);
    ASSERT_FALSE(audio.empty());
    EXPECT_FALSE(reader.CanAddBgraOutput(audio[0]));
}

}  // namespace
