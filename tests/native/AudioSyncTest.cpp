// The sound of texture playback through the entry functions, on a clock
// driven by hand: the track it plays, its volume, its seek, and its keeping
// to the pictures' clock across pauses.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "native/video_player/HandleAccess.h"
#include "native/video_player/VideoPlayerHelper.h"
#include "native/video_player/VideoPlayerHelperObject.h"
#include "platform/media/ResourceFolder.h"
#include "tests/native/PlayerTestSupport.h"
#include "tests/platform/media/SinkOutput.h"

namespace {

using namespace std::chrono_literals;
using testmedia::kOneSample;
using testmedia::kSampleRate;
using testsupport::PumpUntil;

class AudioSync : public testsupport::PlayerTest {
protected:
    // Loads a clip with sound and listens to its sink.
    void Load(const char* file) {
        ASSERT_EQ(videoHelperLoad(player, file, 2, 0, 0.0f), 1);
        ASSERT_TRUE(PumpUntil([this] { return videoHelperGetStatus(player) != 5; }));
        ASSERT_EQ(videoHelperGetStatus(player), 4);
        ASSERT_NE(Sink(), nullptr);
        output_.Attach(*Sink());
    }
    media::AudioPlayer* Sink() { return native::PlayerOfHandle(player)->audioPlayer(); }
    uint64_t Ticks() { return native::PlayerOfHandle(player)->counters().ticks; }
    // Waits for a frame tick after this call, as the clock stands.
    void WaitForTick() {
        uint64_t before = Ticks();
        ASSERT_TRUE(PumpUntil([&] { return Ticks() > before + 1; }));
    }
    // Waits until the sink's position reads `expected`.
    void ExpectSoundAt(double expected) {
        bool reached = PumpUntil([&] { return std::fabs(Sink()->CurrentTime() - expected) <= kOneSample / 2; }, 5s);
        EXPECT_TRUE(reached) << "sound at " << Sink()->CurrentTime() << " s, expected " << expected;
    }
    // Waits until the sink has handed `seconds` of sound in all to its output.
    void WaitForOutputOf(double seconds) {
        auto samples = static_cast<size_t>(std::llround(seconds * kSampleRate));
        ASSERT_TRUE(PumpUntil([&] { return output_.Count() >= samples; }, 5s)) << output_.Count();
    }
    // Largest magnitude of the samples output from a media time on.
    float PeakFrom(double from) {
        float peak = 0;
        for (const auto& run : output_.Runs())
            for (size_t i = 0; i < run.samples.size(); ++i)
                if (run.start + static_cast<double>(i) / kSampleRate >= from) peak = std::max(peak, std::fabs(run.samples[i]));
        return peak;
    }

    testmedia::SinkOutput output_;
};

TEST_F(AudioSync, PlaysTheTrackTheMixNamesAndItsVolume) {
    testsupport::DrivenClock clock(100.0);
    Load("two_audio.mp4");
    auto item = native::PlayerOfHandle(player)->audioItem();
    auto tracks = item->GetAsset()->TracksWithMediaType(media::MediaType::Audio);
    ASSERT_EQ(tracks.size(), 2u);
    ASSERT_EQ(videoHelperPlay(player, 0, -1.0f), 1);
    WaitForTick();
    clock.Set(100.4);
    WaitForOutputOf(0.4);
    EXPECT_EQ(item->GetAudioMix()->trackId, tracks[0].trackId);
    // The soft tone of the first track, not the loud one (peaks near 0.8)
    // of the second.
    const float full = PeakFrom(0.2);  // past the encoder's start
    EXPECT_GT(full, 0.05f);
    EXPECT_LT(full, 0.3f);

    ASSERT_EQ(videoHelperSetVolume(player, 0.5f), 1);
    clock.Set(100.8);
    WaitForOutputOf(0.8);
    EXPECT_NEAR(PeakFrom(0.5), full / 2, full * 0.05f) << "half the volume";
}

struct SeekCase {
    const char* what;
    bool paused;
};

void PrintTo(const SeekCase& c, std::ostream* out) { *out << c.what; }

class AudioSeek : public AudioSync, public testing::WithParamInterface<SeekCase> {};

TEST_P(AudioSeek, SoundGoesOnFromTheTargetSampleWithThePictures) {
    testsupport::DrivenClock clock(100.0);
    Load("ramp.mov");
    ASSERT_EQ(videoHelperPlay(player, 0, -1.0f), 1);
    WaitForTick();
    clock.Set(101.0);
    ExpectSoundAt(1.0);
    WaitForOutputOf(1.0);
    if (GetParam().paused) {
        ASSERT_EQ(videoHelperPause(player), 1);
    }
    ASSERT_EQ(videoHelperSeekTo(player, 0.25f), 1);
    if (GetParam().paused) {
        ASSERT_EQ(videoHelperPlay(player, 0, -1.0f), 1);
    }
    ExpectSoundAt(0.25);
    WaitForTick();  // the one that sought and started the clocks again
    clock.Set(101.1);
    ExpectSoundAt(0.35);
    WaitForTick();
    EXPECT_NEAR(videoHelperGetCurrentPosition(player), 0.35f, 1e-4f) << "the pictures' clock";
    WaitForOutputOf(1.1);
    auto runs = output_.Runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_NEAR(runs[1].start, 0.25, kOneSample / 2);
    EXPECT_EQ(runs[1].samples.size(), static_cast<size_t>(std::llround(0.1 * kSampleRate)));
    testmedia::ExpectRamp(runs[1]);
}

INSTANTIATE_TEST_SUITE_P(Seeks, AudioSeek, testing::Values(SeekCase{"while playing", false},
                                                           SeekCase{"while paused", true}));

TEST_F(AudioSync, SoundAndPicturesKeepOneClockAcrossPauses) {
    testsupport::DrivenClock clock(100.0);
    Load("av.mp4");
    ASSERT_EQ(videoHelperPlay(player, 0, -1.0f), 1);
    WaitForTick();
    double now = 100.0;
    auto step = [&](int frames) {
        now += frames / 60.0;
        clock.Set(now);
    };
    for (int cycle = 0; cycle < 20; ++cycle) {
        // The runner's clock moves on by whole frames; the pause comes
        // before the frame thread has looked at the clock again.
        step(3);
        ASSERT_EQ(videoHelperPause(player), 1);
        float picture = videoHelperGetCurrentPosition(player);
        EXPECT_NEAR(Sink()->CurrentTime(), picture, 1e-4) << "paused in cycle " << cycle;
        step(10);
        ASSERT_EQ(videoHelperPlay(player, 0, -1.0f), 1);
        WaitForTick();
        picture = videoHelperGetCurrentPosition(player);
        EXPECT_NEAR(Sink()->CurrentTime(), picture, 1e-4) << "playing in cycle " << cycle;
        EXPECT_NEAR(picture, (cycle + 1) * 3 / 60.0, 1e-4) << "only the time played counts";
    }
}

}  // namespace
