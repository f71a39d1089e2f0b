// Texture playback of clips like the ones people have, through the entry
// functions: streams that start late, colour matrices and ranges, seeks into
// long key-frame intervals, the start of playback, sound with the picture
// clock, media without pictures, positions that are none, and paths that
// are no regular file.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <future>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "tests/native/TexturePlayerTest.h"

namespace {

using namespace std::chrono_literals;
using testsupport::DrivenClock;
using testsupport::LogCapture;
using testsupport::PumpUntil;
using testsupport::ReadTexel;
using testsupport::Rgba;

double Seconds(std::chrono::steady_clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

// The index of the frame that shows at media time `seconds` of a clip that
// starts at 0 (or, by the offset of its sound, up to a frame later).
int FrameAt(double seconds, int framesPerSecond) {
    return static_cast<int>(std::floor(seconds * framesPerSecond + 1e-6));
}

class RealWorldMedia : public testsupport::TexturePlayerTest {
protected:
    int Width() { return videoHelperGetVideoWidth(player); }
    int Height() { return videoHelperGetVideoHeight(player); }

    // The frame index the texture shows, read in its top half (the colour
    // patches are in the bottom quarter); near `expected` for long clips.
    int ShownIndex(int expected = 0) {
        videoHelperUpdateVideoData(player);
        return testmedia::IndexNear(testsupport::IndexAt(Texture(), Width() / 2, Height() / 4), expected);
    }

    // Uploads until the texture shows frame `expected` (give or take
    // `tolerance`): at a clock that stands, the frame due and the one a
    // period later both count as in sync, so either may be the last one.
    bool Shows(int expected, int tolerance = 0) {
        int shown = -1;
        bool seen = UpdateUntil([&] {
            if (Counters().framesUploaded == 0) return false;  // no texture yet
            shown = ShownIndex(expected);
            return std::abs(shown - expected) <= tolerance;
        });
        EXPECT_TRUE(seen) << "shows frame " << shown << " instead of " << expected << ", state "
                          << videoHelperGetStatus(player) << ", dropped " << Counters().framesDropped;
        return seen;
    }
};

// ---- Streams whose stamps do not start at 0 ----

struct OffsetCase {
    const char* file;
    const char* what;
};

std::ostream& operator<<(std::ostream& out, const OffsetCase& c) { return out << c.what; }

class LateStart : public RealWorldMedia, public testing::WithParamInterface<OffsetCase> {};

TEST_P(LateStart, PlaysFromZeroForItsMediaLengthAndSeeksInMediaTime) {
    DrivenClock clock(100.0);
    LoadReady(GetParam().file);
    EXPECT_NEAR(videoHelperGetLength(player), 4.0f, 0.05f);
    ASSERT_EQ(videoHelperPlay(player, 0, -1.0f), 1);
    // The clock stands at 0: the first frame is due.
    ASSERT_TRUE(Shows(0, 1));
    EXPECT_NEAR(videoHelperGetCurrentPosition(player), 0.0f, 0.001f);

    clock.Set(101.0);
    ASSERT_TRUE(Shows(30, 1));

    ASSERT_EQ(videoHelperSeekTo(player, 2.0f), 1);
    ASSERT_TRUE(Shows(60, 1));
    EXPECT_NEAR(videoHelperGetCurrentPosition(player), 2.0f, 0.001f);
}

INSTANTIATE_TEST_SUITE_P(Clips, LateStart, testing::Values(
    OffsetCase{"offset_start.mp4", "mp4_starting_at_5_s"},
    OffsetCase{"long_gop.ts", "mpeg_ts_starting_near_1_4_s"}));

// ---- Colours ----

struct ColourCase {
    const char* file;
    const char* what;
};

std::ostream& operator<<(std::ostream& out, const ColourCase& c) { return out << c.what; }

class Colours : public RealWorldMedia, public testing::WithParamInterface<ColourCase> {};

void ExpectColour(const Rgba& seen, int r, int g, int b) {
    constexpr int kTolerance = 6;  // rounding of the YUV round trip
    EXPECT_NEAR(seen.r, r, kTolerance);
    EXPECT_NEAR(seen.g, g, kTolerance);
    EXPECT_NEAR(seen.b, b, kTolerance);
}

TEST_P(Colours, AreConvertedWithTheStreamsMatrixAndRange) {
    DrivenClock clock(100.0);
    LoadReady(GetParam().file);
    ASSERT_EQ(videoHelperPlay(player, 0, -1.0f), 1);
    ASSERT_TRUE(ShowsFrames(1));
    const int w = Width(), h = Height();
    {
        SCOPED_TRACE("the (64, 128, 192) patch");
        ExpectColour(ReadTexel(Texture(), w / 8, h * 7 / 8), 64, 128, 192);
    }
    {
        SCOPED_TRACE("the green patch");
        ExpectColour(ReadTexel(Texture(), w * 7 / 8, h * 7 / 8), 0, 255, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Clips, Colours, testing::Values(
    ColourCase{"hd720_bt709.mp4", "bt709_720p"},
    ColourCase{"hd1080p60_one_key.mp4", "bt709_1080p"},
    ColourCase{"portrait_1080x1920.mp4", "bt709_portrait"},
    ColourCase{"sd_bt601.mp4", "bt601_sd"},
    ColourCase{"full_range.mp4", "bt601_full_range"},
    ColourCase{"bt2020.mp4", "bt2020_10_bit"},
    ColourCase{"screen_720p_untagged.mp4", "untagged_720p_is_bt709"},
    ColourCase{"web_360p_untagged.mp4", "untagged_360p_is_bt601"}));

// ---- Seeks ----

struct SeekCase {
    const char* file;
    float target;
    int framesPerSecond;
    const char* what;
};

std::ostream& operator<<(std::ostream& out, const SeekCase& c) { return out << c.what; }

class SeekWhilePlaying : public RealWorldMedia, public testing::WithParamInterface<SeekCase> {};

TEST_P(SeekWhilePlaying, NeverBlocksTheCallerShowsTheTargetFirstAndPlaysOn) {
    const SeekCase& c = GetParam();
    DrivenClock clock(100.0);
    LoadReady(c.file);
    ASSERT_EQ(videoHelperPlay(player, 0, -1.0f), 1);
    ASSERT_TRUE(ShowsFrames(1));

    // Every call the engine makes in a frame, timed while the seek decodes.
    double worstCall = 0;
    auto timed = [&worstCall](auto call) {
        auto start = std::chrono::steady_clock::now();
        call();
        worstCall = std::max(worstCall, Seconds(std::chrono::steady_clock::now() - start));
    };
    const auto start = std::chrono::steady_clock::now();
    timed([&] { EXPECT_EQ(videoHelperSeekTo(player, c.target), 1); });
    // Every tick from here on applies the seek first.
    const uint64_t before = Counters().framesHandedOver;
    while (Counters().framesHandedOver == before && std::chrono::steady_clock::now() < start + 20s) {
        timed([&] { EXPECT_NEAR(videoHelperGetCurrentPosition(player), c.target, 0.001f); });
        timed([&] { EXPECT_EQ(videoHelperUpdateVideoData(player), 3); });
        timed([&] { mainQueueDrain(); });
        std::this_thread::sleep_for(1ms);
    }
    // A call that waited for the decoding would take about as long as the
    // seek; a loaded machine may hold any call up for a little while.
    const double seekSeconds = Seconds(std::chrono::steady_clock::now() - start);
    EXPECT_LT(worstCall, std::max(0.05, seekSeconds / 3))
        << "the longest call during the seek, against " << seekSeconds << " s for the seek";
    const int target = FrameAt(c.target, c.framesPerSecond);
    ASSERT_GT(Counters().framesHandedOver, before) << "no picture after the seek";
    EXPECT_NEAR(ShownIndex(target), target, 1);
    EXPECT_EQ(videoHelperGetStatus(player), 3);

    // The clock began at the target's picture and goes on from there.
    clock.Set(100.25);
    ASSERT_TRUE(Shows(FrameAt(c.target + 0.25, c.framesPerSecond), 1));
    EXPECT_EQ(videoHelperGetStatus(player), 3);
}

INSTANTIATE_TEST_SUITE_P(Clips, SeekWhilePlaying, testing::Values(
    SeekCase{"hd1080p60_one_key.mp4", 5.5f, 60, "1080p60_with_one_key_frame"},
    SeekCase{"long_gop.ts", 2.0f, 30, "mpeg_ts_with_one_key_frame"}));

TEST_F(RealWorldMedia, UnloadDuringALongSeekDoesNotWaitForItsDecoding) {
    LoadReady("hd1080p60_one_key.mp4");
    // How long decoding from the one key frame to 5.5 s takes on this
    // machine, as it is loaded now.
    auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(videoHelperSeekTo(player, 5.5f), 1);
    ASSERT_EQ(videoHelperPlay(player, 0, -1.0f), 1);
    ASSERT_TRUE(ShowsFrames(1));
    const double seekSeconds = Seconds(std::chrono::steady_clock::now() - start);
    ASSERT_EQ(videoHelperPause(player), 1);

    ASSERT_EQ(videoHelperSeekTo(player, 5.0f), 1);  // as long a way from the key frame
    ASSERT_EQ(videoHelperPlay(player, 0, -1.0f), 1);
    testsupport::PumpFor(std::chrono::milliseconds(static_cast<int>(seekSeconds * 250)));
    start = std::chrono::steady_clock::now();
    EXPECT_EQ(videoHelperUnload(player), 1);
    EXPECT_LT(Seconds(std::chrono::steady_clock::now() - start), seekSeconds / 3)
        << "seconds the unload took, against " << seekSeconds << " for a seek";
    EXPECT_EQ(videoHelperGetStatus(player), 5);
}

// ---- The start ----

class StartAt : public RealWorldMedia, public testing::WithParamInterface<float> {};

TEST_P(StartAt, DropsNoFrameBeforeItsFirstPicture) {
    const float start = GetParam();
    const int first = FrameAt(start, 60);
    // The clock steps one frame at each engine frame, as an app run drives
    // it, whether or not the player has decoded anything yet.
    constexpr double kStep = 1.0 / 60;
    DrivenClock clock(100.0);
    LoadReady("hd1080p60_one_key.mp4");  // from its one key frame, 5 s take a while to decode
    ASSERT_EQ(videoHelperPlay(player, 0, start), 1);
    auto next = std::chrono::steady_clock::now();
    for (int frame = 1; frame <= 1200 && Counters().framesUploaded == 0; ++frame) {
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
        clock.Set(100.0 + frame * kStep);
        videoHelperUpdateVideoData(player);
    }
    ASSERT_GT(Counters().framesUploaded, 0u);
    // Nothing was late before the first picture, so the start's own frame
    // was the first handed over (a later tick may have replaced it before an
    // engine frame uploaded it).
    EXPECT_EQ(Counters().framesDropped, 0u);
    const int shown = testmedia::IndexNear(testsupport::IndexAt(Texture(), Width() / 2, Height() / 4), first);
    EXPECT_GE(shown, first);
    EXPECT_LE(shown, first + 1);
}

INSTANTIATE_TEST_SUITE_P(Positions, StartAt, testing::Values(0.0f, 5.0f));

TEST_F(RealWorldMedia, TheSoundStartsWithTheClockAtTheTargetsPicture) {
    LoadReady("hd1080p60_one_key.mp4");  // decoding up to 5.5 s takes a while
    ASSERT_EQ(videoHelperSeekTo(player, 5.5f), 1);
    ASSERT_EQ(videoHelperPlay(player, 0, -1.0f), 1);
    auto* object = native::PlayerOfHandle(player);
    bool soundBeforePicture = false;
    ASSERT_TRUE(UpdateUntil([&] {
        if (!object->isAudioPlaying()) return false;
        // Sound and picture start in the same tick of the frame thread.
        soundBeforePicture = !PumpUntil([&] { return object->counters().framesHandedOver > 0; }, 50ms);
        return true;
    }, 20s));
    EXPECT_FALSE(soundBeforePicture);
    // The sound began at the target (a loaded machine may look late).
    EXPECT_GE(object->audioTime(), 5.45);
    EXPECT_LT(object->audioTime(), 5.9);
    EXPECT_NEAR(ShownIndex(330), 330, 1);
}

// ---- A media without pictures ----

TEST_F(RealWorldMedia, SoundOnlyPlaysToItsEndAndLeavesTheTextureAlone) {
    LoadReady("audio_only.m4a");  // 1 s
    GLuint texture = 0;
    glGenTextures(1, &texture);
    const std::vector<unsigned char> magenta = {255, 0, 255, 255, 255, 0, 255, 255, 255, 0, 255, 255, 255, 0, 255, 255};
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, magenta.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    videoHelperSetVideoTextureID(player, static_cast<int>(texture));

    ASSERT_EQ(videoHelperPlay(player, 0, -1.0f), 1);
    EXPECT_TRUE(UpdateUntil([this] { return videoHelperGetStatus(player) == 0; }, 5s))
        << "state " << videoHelperGetStatus(player);
    EXPECT_EQ(videoHelperGetCurrentPosition(player), 0.0f);
    EXPECT_FALSE(native::PlayerOfHandle(player)->isAudioPlaying());
    const Rgba texel = ReadTexel(texture, 1, 1);
    EXPECT_EQ(texel.r, 255);
    EXPECT_EQ(texel.g, 0);
    EXPECT_EQ(texel.b, 255);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glDeleteTextures(1, &texture);
    // It plays again from the start.
    ASSERT_EQ(videoHelperPlay(player, 0, -1.0f), 1);
    EXPECT_TRUE(PumpUntil([this] { return native::PlayerOfHandle(player)->isAudioPlaying(); }));
}

// ---- Positions that are none ----

struct NonPositionCase {
    float position;
    const char* seekMessage;
    const char* what;
};

std::ostream& operator<<(std::ostream& out, const NonPositionCase& c) { return out << c.what; }

class NotAPosition : public RealWorldMedia, public testing::WithParamInterface<NonPositionCase> {};

TEST_P(NotAPosition, IsTakenForNoPositionOrRefused) {
    const NonPositionCase& c = GetParam();
    DrivenClock clock(100.0);
    // A load with it starts at the beginning.
    ASSERT_EQ(videoHelperLoad(player, "video_only.mp4", 2, 0, c.position), 1);
    ASSERT_TRUE(PumpUntil([this] { return videoHelperGetStatus(player) == 4; }));
    EXPECT_EQ(videoHelperGetCurrentPosition(player), 0.0f);

    // A play with it goes on from the cursor, as with a negative position.
    ASSERT_EQ(videoHelperPlay(player, 0, c.position), 1);
    ASSERT_TRUE(Shows(0));
    EXPECT_EQ(videoHelperGetCurrentPosition(player), 0.0f);
    ASSERT_EQ(videoHelperPause(player), 1);

    // A seek to it is refused with its message, and nothing moves.
    LogCapture log;
    EXPECT_EQ(videoHelperSeekTo(player, c.position), 0);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{c.seekMessage});
    EXPECT_EQ(videoHelperGetCurrentPosition(player), 0.0f);
}

constexpr const char* kPastTheLength = "Requested seek position greater than video length";
constexpr const char* kNegative = "Requested seek position is negative or not a number";

INSTANTIATE_TEST_SUITE_P(Positions, NotAPosition, testing::Values(
    NonPositionCase{std::numeric_limits<float>::infinity(), kPastTheLength, "infinity"},
    NonPositionCase{-std::numeric_limits<float>::infinity(), kNegative, "minus_infinity"},
    NonPositionCase{std::numeric_limits<float>::quiet_NaN(), kNegative, "nan"},
    NonPositionCase{1e30f, kPastTheLength, "1e30"},
    NonPositionCase{std::numeric_limits<float>::max(), kPastTheLength, "largest_float"},
    NonPositionCase{2.0f, kPastTheLength, "the_length"}));

// ---- Paths that are no regular file ----

struct NonRegularCase {
    const char* what;
};

std::ostream& operator<<(std::ostream& out, const NonRegularCase& c) { return out << c.what; }

class NotARegularFile : public RealWorldMedia, public testing::WithParamInterface<NonRegularCase> {
protected:
    void TearDown() override {
        RealWorldMedia::TearDown();
        if (!fifo_.empty()) std::filesystem::remove(fifo_);
    }
    std::string PathFor(const std::string& what) {
        if (what == "folder") return testing::TempDir();
        if (what == "device") return "/dev/zero";
        fifo_ = std::filesystem::path(testing::TempDir()) / ("fifo_" + std::to_string(::getpid()) + ".mp4");
        std::filesystem::remove(fifo_);
        EXPECT_EQ(::mkfifo(fifo_.c_str(), 0600), 0);
        return fifo_;
    }
    // A reader stuck in opening a FIFO goes on once a writer comes.
    void FreeStuckOpen() {
        if (fifo_.empty()) return;
        int writer = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) ::close(writer);
    }
    std::string fifo_;
};

TEST_P(NotARegularFile, FailsTheLoadAndNeverHoldsUpUnload) {
    const std::string path = PathFor(GetParam().what);
    LogCapture log;
    ASSERT_EQ(videoHelperLoad(player, path.c_str(), 2, 0, 0.0f), 1);
    bool settled = PumpUntil([this] { return videoHelperGetStatus(player) != 5; }, 5s);
    EXPECT_TRUE(settled) << "the load never ended";
    EXPECT_EQ(videoHelperGetStatus(player), 6);
    EXPECT_TRUE(log.Contains("Error - The asset's tracks were not loaded: The file \"" + path +
                             "\" is not a regular file"));

    auto unloading = std::async(std::launch::async, [this] { return videoHelperUnload(player); });
    const bool returned = unloading.wait_for(5s) == std::future_status::ready;
    if (!returned) FreeStuckOpen();
    EXPECT_TRUE(returned) << "unload waited for the open";
    EXPECT_EQ(unloading.get(), 1);
    EXPECT_EQ(videoHelperGetStatus(player), 5);
}

INSTANTIATE_TEST_SUITE_P(Paths, NotARegularFile, testing::Values(
    NonRegularCase{"fifo"}, NonRegularCase{"folder"}, NonRegularCase{"device"}));

// ---- Every picture at its own time ----

struct TimingCase {
    const char* file;
    const char* what;
    double (*frameTime)(int index);
};

std::ostream& operator<<(std::ostream& out, const TimingCase& c) { return out << c.what; }

class PicturesOnTime : public RealWorldMedia, public testing::WithParamInterface<TimingCase> {};

TEST_P(PicturesOnTime, EachFrameShowsAtItsOwnTime) {
    const TimingCase& c = GetParam();
    DrivenClock clock(100.0);
    LoadReady(c.file);
    ASSERT_EQ(videoHelperPlay(player, 0, -1.0f), 1);
    ASSERT_TRUE(Shows(0, 1));
    for (int index = 1; index < 12; ++index) {
        // Just before the frame's time, so that it is due and the next is not.
        clock.Set(100.0 + c.frameTime(index) - 0.005);
        ASSERT_TRUE(Shows(index));
    }
    EXPECT_EQ(Counters().framesDropped, 0u);
}

INSTANTIATE_TEST_SUITE_P(Clips, PicturesOnTime, testing::Values(
    // 30 fps with every fourth interval 10 ms longer.
    TimingCase{"vfr_phone.mp4", "variable_frame_rate",
               [](int n) { return n / 30.0 + (n / 4) * 0.01; }},
    // 25 fps; the sound's pre-skip makes the origin 7 ms before the first picture.
    TimingCase{"odd_size.webm", "vp9_of_321_by_241", [](int n) { return 0.014 + n * 0.04; }},
    TimingCase{"portrait_1080x1920.mp4", "portrait_1080_by_1920", [](int n) { return n / 30.0; }}));

}  // namespace
