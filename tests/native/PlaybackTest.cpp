// Texture playback through the entry functions: the controls in every state,
// the frame clock with a driven clock, the end of the stream, and the upload
// read back from a real GL texture.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

#include "native/video_player/HandleAccess.h"
#include "native/video_player/VideoPlayerHelper.h"
#include "platform/gl/EglContext.h"
#include "platform/media/PlayerItem.h"
#include "platform/media/ResourceFolder.h"
#include "tests/native/TexturePlayerTest.h"

namespace {

using namespace std::chrono_literals;
using testsupport::DrivenClock;
using testsupport::IndexAt;
using testsupport::LogCapture;
using testsupport::PumpUntil;

class PlaybackTest : public testsupport::TexturePlayerTest {};

TEST_F(PlaybackTest, MakesItsOwnTextureWhenTheNameIsZero) {
    DrivenClock clock(100.0);
    LoadReady("video_only.mp4");
    // A position of -1.0f asks for no particular start: playback goes on from the player's current
    // position, here 0. Other tests pass a real position such as 0.8f.
    ASSERT_EQ(videoHelperPlay(player, 0, -1.0f), 1);
    EXPECT_EQ(videoHelperGetStatus(player), 3);
    ASSERT_TRUE(ShowsFrames(1));
    unsigned texture = Texture();
    ASSERT_NE(texture, 0u);
    // The test pictures carry their frame number, which IndexAt reads back from one pixel. The
    // point (32, 24) is the middle of the 64 by 48 picture.
    EXPECT_EQ(IndexAt(texture, 32, 24), 0);
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint minFilter = 0, magFilter = 0, wrapS = 0, wrapT = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(minFilter, GL_LINEAR);
    EXPECT_EQ(magFilter, GL_LINEAR);
    EXPECT_EQ(wrapS, GL_CLAMP_TO_EDGE);
    EXPECT_EQ(wrapT, GL_CLAMP_TO_EDGE);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(PlaybackTest, HoldsEarlyFramesAndDropsLateOnesWithinOneTick) {
    // The clock moves just when the test sets it, so 100.0 becomes the start of playback and media
    // time is the clock minus 100.
    DrivenClock clock(100.0);
    LoadReady("video_only.mp4");
    GLuint texture = 0;
    glGenTextures(1, &texture);  // the caller's texture, still without storage
    videoHelperSetVideoTextureID(player, static_cast<int>(texture));
    ASSERT_EQ(videoHelperPlay(player, 0, -1.0f), 1);

    // Clock at 0: frame 0 is due, frame 1 (0.04 s, one period) is held early.
    ASSERT_TRUE(ShowsFrames(1));
    EXPECT_EQ(Texture(), texture);
    EXPECT_EQ(IndexAt(texture, 10, 10), 0);
    testsupport::PumpFor(150ms);  // several ticks
    videoHelperUpdateVideoData(player);
    // The ticks went on, yet the held frame was neither handed over nor dropped, so it is still
    // there for a later tick.
    EXPECT_EQ(Counters().framesHandedOver, 1u);
    EXPECT_EQ(Counters().framesDropped, 0u);
    EXPECT_EQ(IndexAt(texture, 10, 10), 0);  // the picture stays

    // Clock jumps to 1 s: frames 1 to 24 are late (frame 24 exactly one
    // period) and dropped in one tick; frame 25 is exactly on time.
    clock.Set(101.0);
    ASSERT_TRUE(ShowsFrames(2));
    // Frame 24 is due at 0.96 s and the clock stands at 1.00 s, so a lateness of one full 0.04 s
    // period already counts as too late. With frame 0 shown before, frames 1 to 24 make 24 drops.
    EXPECT_EQ(Counters().framesDropped, 24u);
    EXPECT_EQ(IndexAt(texture, 10, 10), 25);
    EXPECT_FLOAT_EQ(videoHelperGetCurrentPosition(player), 1.0f);
    glDeleteTextures(1, &texture);
}

TEST_F(PlaybackTest, EveryUpdateUploadsTheHandedOverFrameAgain) {
    DrivenClock clock(100.0);
    LoadReady("video_only.mp4");
    ASSERT_EQ(videoHelperPlay(player, 0, -1.0f), 1);
    ASSERT_TRUE(ShowsFrames(1));  // frame 0; frame 1 stays held while the clock stands
    unsigned texture = Texture();
    // Something else draws into the texture between two updates.
    std::vector<unsigned char> white(64 * 48 * 4, 255);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 64, 48, 0, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    // Proves that the white picture really replaced frame 0; without this the check after the
    // update would pass even if nothing was uploaded.
    ASSERT_NE(IndexAt(texture, 32, 24), 0);
    EXPECT_EQ(videoHelperUpdateVideoData(player), 3);
    EXPECT_EQ(IndexAt(texture, 32, 24), 0) << "the same frame is uploaded at every update";
    // Still 1, so the second upload repeated the stored frame and did not take a new one.
    EXPECT_EQ(Counters().framesHandedOver, 1u);
}

TEST_F(PlaybackTest, UploadsPaddedRows) {
    DrivenClock clock(100.0);
    LoadReady("padded.mp4");
    ASSERT_EQ(videoHelperPlay(player, 0, -1.0f), 1);
    ASSERT_TRUE(ShowsFrames(1));
    unsigned texture = Texture();
    for (auto [x, y] : {std::pair{0, 0}, std::pair{321, 0}, std::pair{0, 239}, std::pair{321, 239}, std::pair{160, 120}})
        EXPECT_EQ(IndexAt(texture, x, y), 0) << x << "," << y;
    // Seek to frame 7 while playing: a new reader, the same texture size.
    ASSERT_EQ(videoHelperSeekTo(player, 0.28f), 1);
    ASSERT_TRUE(ShowsFrames(2));
    EXPECT_EQ(IndexAt(texture, 321, 239), 7);
}

TEST_F(PlaybackTest, EndOfStreamStopsAudioSetsZeroAndPlaysAgainFromTheStart) {
    DrivenClock clock(100.0);
    LoadReady("av.mp4");
    ASSERT_EQ(videoHelperPlay(player, 0, -1.0f), 1);
    ASSERT_TRUE(ShowsFrames(1));
    EXPECT_TRUE(native::PlayerOfHandle(player)->isAudioPlaying());
    clock.Set(110.0);  // beyond the end: every frame is late
    // The late frames are dropped and not handed over, so the end is reached with still just one
    // frame shown. That is why the second run below waits for a total of 2.
    ASSERT_TRUE(UpdateUntil([&] { return videoHelperGetStatus(player) == 0; }));
    EXPECT_EQ(videoHelperGetCurrentPosition(player), 0.0f);
    EXPECT_FALSE(native::PlayerOfHandle(player)->isAudioPlaying());
    EXPECT_EQ(videoHelperUpdateVideoData(player), 0);

    // Play is accepted straight from the ended state without a new load, and the position of 0 set
    // at the end makes it start with frame 0.
    ASSERT_EQ(videoHelperPlay(player, 0, -1.0f), 1);
    ASSERT_TRUE(ShowsFrames(2));
    EXPECT_EQ(IndexAt(Texture(), 32, 24), 0);
}

TEST_F(PlaybackTest, PauseKeepsThePositionAndPlayGoesOnFromIt) {
    DrivenClock clock(100.0);
    LoadReady("video_only.mp4");
    ASSERT_EQ(videoHelperPlay(player, 0, -1.0f), 1);
    ASSERT_TRUE(ShowsFrames(1));
    clock.Set(100.48);  // frame 12 is on time, frame 13 one period early
    ASSERT_TRUE(ShowsFrames(2));
    EXPECT_EQ(IndexAt(Texture(), 32, 24), 12);
    ASSERT_EQ(videoHelperPause(player), 1);
    EXPECT_EQ(videoHelperGetStatus(player), 1);
    EXPECT_FLOAT_EQ(videoHelperGetCurrentPosition(player), 0.48f);
    // Taken after the pause; any later tick would raise the counter above this value.
    uint64_t ticks = Counters().ticks;
    clock.Set(150.0);  // time passes while paused
    testsupport::PumpFor(100ms);
    EXPECT_EQ(Counters().ticks, ticks);  // no tick after the pause

    ASSERT_EQ(videoHelperPlay(player, 0, -1.0f), 1);
    // This wait must come before the clock moves. Playback takes its new start time from the clock
    // as it resumes; if that happened at 150.04, the media time would stay at 0.48 s and frame 13
    // would remain early until the wait ran out.
    ASSERT_TRUE(PumpUntil([&] { return Counters().ticks > ticks; }));  // the clock went on from 0.48 s
    // 0.04 s after the resume at 150.0 the media time is 0.48 + 0.04 = 0.52 s, the time of frame
    // 13. The 49.52 s spent paused do not count.
    clock.Set(150.04);
    ASSERT_TRUE(ShowsFrames(3));
    EXPECT_EQ(IndexAt(Texture(), 32, 24), 13);  // the frame held at the pause, now due
    EXPECT_FLOAT_EQ(videoHelperGetCurrentPosition(player), 0.52f);
}

TEST_F(PlaybackTest, AFrameHandedOverJustBeforeAPauseIsTheFirstUploadAfterThePlay) {
    DrivenClock clock(100.0);
    LoadReady("video_only.mp4");
    ASSERT_EQ(videoHelperPlay(player, 0, -1.0f), 1);
    ASSERT_TRUE(ShowsFrames(1));
    // Frame 12 is handed over by a tick, and the pause comes before the
    // engine's next update could upload it.
    clock.Set(100.48);
    ASSERT_TRUE(PumpUntil([&] { return Counters().framesHandedOver >= 2; }));
    ASSERT_EQ(videoHelperPause(player), 1);
    EXPECT_EQ(IndexAt(Texture(), 32, 24), 0);

    // The first update after the play shows the paused position's picture,
    // before any tick of the new frame thread.
    ASSERT_EQ(videoHelperPlay(player, 0, -1.0f), 1);
    EXPECT_EQ(videoHelperUpdateVideoData(player), 3);
    EXPECT_EQ(IndexAt(Texture(), 32, 24), 12);
    EXPECT_EQ(Counters().framesUploaded, 2u);
}

TEST_F(PlaybackTest, PlayAfterPauseResumesTheAudioWithoutASeek) {
    DrivenClock clock(100.0);
    LoadReady("av.mp4");
    ASSERT_EQ(videoHelperPlay(player, 0, -1.0f), 1);
    ASSERT_TRUE(ShowsFrames(1));
    clock.Set(100.48);
    ASSERT_TRUE(ShowsFrames(2));
    ASSERT_EQ(videoHelperPause(player), 1);
    // The item is kept across the resume, so that the mix read before and after belongs to the
    // same object.
    auto item = native::PlayerOfHandle(player)->audioItem();
    ASSERT_TRUE(item->GetAudioMix().has_value());
    EXPECT_DOUBLE_EQ(item->GetAudioMix()->fromSeconds, 0.0);

    ASSERT_EQ(videoHelperPlay(player, 0, -1.0f), 1);
    // Play is not required to have the audio running on return, so the test pumps until it does.
    ASSERT_TRUE(PumpUntil([this] { return native::PlayerOfHandle(player)->isAudioPlaying(); }));
    // A seek would have set the volume again from the paused position.
    EXPECT_DOUBLE_EQ(item->GetAudioMix()->fromSeconds, 0.0);
    EXPECT_FLOAT_EQ(videoHelperGetCurrentPosition(player), 0.48f);
}

TEST_F(PlaybackTest, SeekWhilePausedMovesAtTheNextPlay) {
    DrivenClock clock(100.0);
    LoadReady("video_only.mp4");
    ASSERT_EQ(videoHelperPlay(player, 0, -1.0f), 1);
    ASSERT_TRUE(ShowsFrames(1));
    ASSERT_EQ(videoHelperPause(player), 1);
    ASSERT_EQ(videoHelperSeekTo(player, 1.2f), 1);
    // The new position is reported at once, while the texture keeps frame 0 until playback starts
    // again. 1.2 s is the time of frame 30.
    EXPECT_FLOAT_EQ(videoHelperGetCurrentPosition(player), 1.2f);
    EXPECT_EQ(IndexAt(Texture(), 32, 24), 0);
    ASSERT_EQ(videoHelperPlay(player, 0, -1.0f), 1);
    ASSERT_TRUE(ShowsFrames(2));
    EXPECT_EQ(IndexAt(Texture(), 32, 24), 30);
}

TEST_F(PlaybackTest, AnEarlyFrameHeldBeforeASeekIsNotShownAfterIt) {
    DrivenClock clock(100.0);
    LoadReady("video_only.mp4");
    ASSERT_EQ(videoHelperPlay(player, 0, 1.0f), 1);
    ASSERT_TRUE(ShowsFrames(1));  // frame 25; frame 26 is now held early
    EXPECT_EQ(IndexAt(Texture(), 32, 24), 25);
    // The held frame 26 belongs to 1.04 s. If it survived the seek to 0 it would either be shown
    // wrongly or block frame 0, and one of the two checks below would fail.
    ASSERT_EQ(videoHelperSeekTo(player, 0.0f), 1);
    ASSERT_TRUE(ShowsFrames(2));
    EXPECT_EQ(IndexAt(Texture(), 32, 24), 0);
}

TEST_F(PlaybackTest, StopReturnsToZeroAndPlayStartsThere) {
    DrivenClock clock(100.0);
    LoadReady("video_only.mp4");
    ASSERT_EQ(videoHelperPlay(player, 0, 0.8f), 1);
    ASSERT_TRUE(ShowsFrames(1));
    EXPECT_EQ(IndexAt(Texture(), 32, 24), 20);
    ASSERT_EQ(videoHelperStop(player), 1);
    EXPECT_EQ(videoHelperGetStatus(player), 2);
    EXPECT_EQ(videoHelperGetCurrentPosition(player), 0.0f);
    // With no position requested, play has to start from the 0 that stop set and not from the 0.8
    // s of the earlier call, which showed frame 20.
    ASSERT_EQ(videoHelperPlay(player, 0, -1.0f), 1);
    ASSERT_TRUE(ShowsFrames(2));
    EXPECT_EQ(IndexAt(Texture(), 32, 24), 0);
}

// One seek request with its return value and the log line it should cause; a null message means
// that nothing may be logged.
struct SeekCase {
    const char* what;
    float position;
    int accepted;
    const char* message;
};

void PrintTo(const SeekCase& c, std::ostream* out) { *out << c.what; }

class SeekRequest : public PlaybackTest, public testing::WithParamInterface<SeekCase> {};

TEST_P(SeekRequest, IsCheckedAgainstTheLength) {
    LoadReady("video_only.mp4");
    // Starts after the load, so that the comparison below covers just the lines of the seek.
    LogCapture log;
    EXPECT_EQ(videoHelperSeekTo(player, GetParam().position), GetParam().accepted);
    std::vector<std::string> expected;
    if (GetParam().message != nullptr) expected.push_back(GetParam().message);
    EXPECT_EQ(log.Lines(), expected);
    float position = videoHelperGetCurrentPosition(player);
    // An accepted seek is reported back unchanged, so an exact comparison holds. A refused one
    // leaves the 0 that the load set, which also keeps the NaN case out of the comparison.
    EXPECT_EQ(position, GetParam().accepted != 0 ? GetParam().position : 0.0f);
}

// Valid positions run from 0 up to but not including the length of 2.0 s. NaN needs its own case
// because every ordered comparison with it is false, so a plain test for a value below 0 or above
// the length would let it through.
INSTANTIATE_TEST_SUITE_P(Positions, SeekRequest, testing::Values(
    SeekCase{"start", 0.0f, 1, nullptr},
    SeekCase{"inside", 1.5f, 1, nullptr},
    SeekCase{"exactly the length", 2.0f, 0, "Requested seek position greater than video length"},
    SeekCase{"beyond", 9.0f, 0, "Requested seek position greater than video length"},
    SeekCase{"negative", -0.5f, 0, "Requested seek position is negative or not a number"},
    SeekCase{"not a number", std::numeric_limits<float>::quiet_NaN(), 0,
             "Requested seek position is negative or not a number"}));

// ---- Every control in every state ----

enum class Op { Play, Pause, Stop, Seek, Volume, Position };

// One row of the table below: the answer of each control when the player is in `state`. For
// example, the row for state 3 refuses play and accepts pause and stop.
struct StateCase {
    int state;
    // Results of play, pause, stop, seek, volume (1/0) and the position (>= 0 or -1).
    int play, pause, stop, seek, volume;
    bool positionAvailable;
};

void PrintTo(const StateCase& c, std::ostream* out) { *out << "state " << c.state; }

class ControlsInState : public PlaybackTest, public testing::WithParamInterface<StateCase> {
protected:
    // Reaches the state through the entry functions alone. State 5 is that of a new player and 4
    // that of loaded media; 3, 1, 2 and 0 are reached by playing and then doing nothing, pausing,
    // stopping or running past the end.
    void BringTo(int state, DrivenClock& clock) {
        if (state == 5) return;
        if (state == 6) {
            // The load itself is accepted and the failure arrives later, so LoadReady, which
            // insists on state 4, cannot be used here.
            ASSERT_EQ(videoHelperLoad(player, "corrupt.mp4", 2, 0, 0.0f), 1);
            ASSERT_TRUE(PumpUntil([this] { return videoHelperGetStatus(player) == 6; }));
            return;
        }
        // This media has an audio track, which the volume control needs: media without one refuses
        // the volume even when loaded.
        LoadReady("av.mp4");
        if (state == 4) return;
        ASSERT_EQ(videoHelperPlay(player, 0, -1.0f), 1);
        // A frame has to be shown before the clock jumps to 200, as this proves that playback took
        // 100 as its start. A jump before that would itself become the start, and the end would
        // not come.
        ASSERT_TRUE(ShowsFrames(1));
        if (state == 1) {
            ASSERT_EQ(videoHelperPause(player), 1);
        }
        if (state == 2) {
            ASSERT_EQ(videoHelperStop(player), 1);
        }
        if (state == 0) {
            clock.Set(200.0);
            ASSERT_TRUE(UpdateUntil([this] { return videoHelperGetStatus(player) == 0; }));
        }
        ASSERT_EQ(videoHelperGetStatus(player), state);
    }
    int Run(Op op) {
        switch (op) {
            case Op::Play: return videoHelperPlay(player, 0, -1.0f);
            case Op::Pause: return videoHelperPause(player);
            case Op::Stop: return videoHelperStop(player);
            case Op::Seek: return videoHelperSeekTo(player, 0.5f);
            case Op::Volume: return videoHelperSetVolume(player, 0.5f);
            // Turns the position into the 1 or 0 of the other controls; -1 is the answer when no
            // position is available.
            case Op::Position: return videoHelperGetCurrentPosition(player) >= 0 ? 1 : 0;
        }
        return -1;
    }
};

TEST_P(ControlsInState, AnswerAsTheStateAllows) {
    const StateCase& c = GetParam();
    const std::pair<Op, int> expectations[] = {
        {Op::Play, c.play}, {Op::Pause, c.pause}, {Op::Stop, c.stop},
        {Op::Seek, c.seek}, {Op::Volume, c.volume}, {Op::Position, c.positionAvailable ? 1 : 0}};
    for (auto [op, expected] : expectations) {
        // A fresh player for each control, brought to the state.
        videoHelperDestroy(player);
        player = videoHelperCreate();
        DrivenClock clock(100.0);
        BringTo(c.state, clock);
        // A failed assertion in BringTo returns from BringTo alone, so without this check the
        // control would be tried in the wrong state.
        if (HasFatalFailure()) return;
        // Starts once the state is reached; otherwise the lines logged on the way, such as those
        // of a failed load, could be counted.
        LogCapture log;
        EXPECT_EQ(Run(op), expected) << "control " << static_cast<int>(op);
        // Refusals come in two kinds: play, pause and stop just return 0, while seek, volume and
        // position also log exactly one line.
        bool refusedSilently = op == Op::Play || op == Op::Pause || op == Op::Stop;
        if (expected == 0 && refusedSilently) {
            EXPECT_TRUE(log.Lines().empty());
        }
        if (expected == 0 && !refusedSilently) {
            EXPECT_EQ(log.Lines().size(), 1u);
        }
        int after = videoHelperGetStatus(player);
        if (expected == 0) {
            EXPECT_EQ(after, c.state) << "a refusal changes nothing";
        }
    }
}

// States 0, 1, 2 and 4 answer alike, pause and stop work in state 3 alone, and states 5 and 6
// refuse everything.
INSTANTIATE_TEST_SUITE_P(States, ControlsInState, testing::Values(
    //        state play pause stop seek volume position
    StateCase{0, 1, 0, 0, 1, 1, true},
    StateCase{1, 1, 0, 0, 1, 1, true},
    StateCase{2, 1, 0, 0, 1, 1, true},
    StateCase{3, 0, 1, 1, 1, 1, true},
    StateCase{4, 1, 0, 0, 1, 1, true},
    StateCase{5, 0, 0, 0, 0, 0, false},
    StateCase{6, 0, 0, 0, 0, 0, false}));

TEST_F(PlaybackTest, ControlTextsInStatesWithoutMedia) {
    // The player is still as SetUp made it, in state 5. The three lines are compared as a list, so
    // their order and number count as well as their text.
    LogCapture log;
    EXPECT_EQ(videoHelperSeekTo(player, 0.5f), 0);
    EXPECT_EQ(videoHelperGetCurrentPosition(player), -1.0f);
    EXPECT_EQ(videoHelperSetVolume(player, 0.5f), 0);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Seek control not available in current state",
                                                     "Current playback position not available in current state",
                                                     "Volume control not available in current state"}));
}

// ---- The frame thread's life ----

TEST_F(PlaybackTest, PauseRightAfterPlayStillEndsTheFrameThread) {
    LoadReady("video_only.mp4");
    // Several rounds give a pause that comes too early to be noticed more chances to show; a frame
    // thread that missed its pause would keep raising the tick counter during the pump below.
    for (int round = 0; round < 5; ++round) {
        ASSERT_EQ(videoHelperPlay(player, 0, -1.0f), 1);
        ASSERT_EQ(videoHelperPause(player), 1);  // before the first tick
    }
    uint64_t ticks = Counters().ticks;
    testsupport::PumpFor(150ms);
    EXPECT_EQ(Counters().ticks, ticks);
    EXPECT_EQ(videoHelperGetStatus(player), 1);
}

TEST_F(PlaybackTest, PlayAtOnceAfterTheEndAndDestroyWhilePlayingAreSafe) {
    DrivenClock clock(100.0);
    LoadReady("av.mp4");
    for (int round = 1; round <= 3; ++round) {
        ASSERT_EQ(videoHelperPlay(player, 0, -1.0f), 1);
        // Each run shows a single frame before the clock jumps 100 s ahead, to 200, 300 and then
        // 400. The total of shown frames therefore equals the round number.
        ASSERT_TRUE(ShowsFrames(static_cast<uint64_t>(round)));  // the clock has started
        clock.Set(100.0 + 100.0 * round);
        ASSERT_TRUE(UpdateUntil([this] { return videoHelperGetStatus(player) == 0; }));
    }
    ASSERT_EQ(videoHelperPlay(player, 0, -1.0f), 1);
    EXPECT_EQ(videoHelperDestroy(player), 1);  // while the frame thread runs
    // The old handle is gone, and TearDown destroys whatever `player` holds, so a new player has
    // to take its place.
    player = videoHelperCreate();
}

TEST_F(PlaybackTest, UnloadWhilePlayingEndsPlaybackAndResets) {
    LoadReady("av.mp4");
    ASSERT_EQ(videoHelperPlay(player, 0, -1.0f), 1);
    ASSERT_TRUE(ShowsFrames(1));
    EXPECT_EQ(videoHelperUnload(player), 1);
    EXPECT_EQ(videoHelperGetStatus(player), 5);
    EXPECT_EQ(videoHelperUpdateVideoData(player), 5);
    // The same player accepts new media after the unload, and nothing of the old audio track may
    // remain.
    LoadReady("video_only.mp4");
    EXPECT_EQ(videoHelperSetVolume(player, 0.5f), 0);  // the new media has no audio
}

TEST_F(PlaybackTest, RealTimePlaybackShowsFramesInOrderWithAudio) {
    LoadReady("av.mp4");
    ASSERT_EQ(videoHelperPlay(player, 0, -1.0f), 1);
    int last = -1;
    bool inOrder = true;
    ASSERT_TRUE(UpdateUntil([&] {
        // No texture can be read before the first upload. Starting `last` at -1 lets frame 0 pass,
        // and equal numbers are allowed because updates repeat the current frame.
        if (Texture() != 0 && Counters().framesUploaded > 0) {
            int index = IndexAt(Texture(), 32, 24);
            inOrder = inOrder && index >= last;
            last = index;
        }
        return videoHelperGetStatus(player) == 0;
    }));
    EXPECT_TRUE(inOrder);
    // Leaves room for a few dropped frames near the end, since this test runs without a driven
    // clock.
    EXPECT_GT(last, 40);
    auto counters = Counters();
    // The 2 s of media hold 50 frames of 0.04 s. Each must be either handed over or dropped, so a
    // smaller sum would mean that a frame was lost.
    EXPECT_EQ(counters.framesHandedOver + counters.framesDropped, 50u);
}

TEST_F(PlaybackTest, AudioFailureDuringPlaybackStopsItThenFails) {
    LoadReady("av.mp4");
    ASSERT_EQ(videoHelperPlay(player, 0, -1.0f), 1);
    ASSERT_TRUE(ShowsFrames(1));
    LogCapture log;
    // Reports the failure on the item directly, as there is no real output to break. The wait
    // below makes no updates, so the failure has to reach the state without the upload path.
    native::PlayerOfHandle(player)->audioItem()->SettleStatus(media::PlayerItemStatus::Failed, "the output went away");
    ASSERT_TRUE(PumpUntil([this] { return videoHelperGetStatus(player) == 6; }));
    EXPECT_TRUE(log.Contains("Error - AVPlayer unable to play media: the output went away"));
    EXPECT_FALSE(native::PlayerOfHandle(player)->isAudioPlaying());
    uint64_t ticks = Counters().ticks;
    testsupport::PumpFor(100ms);
    EXPECT_EQ(Counters().ticks, ticks);  // the frame thread has ended
    EXPECT_EQ(videoHelperGetStatus(player), 6);
}

TEST_F(PlaybackTest, LateAudioReportsOtherThanFailureChangeNothing) {
    LoadReady("av.mp4");
    ASSERT_EQ(videoHelperPlay(player, 0, -1.0f), 1);
    ASSERT_TRUE(ShowsFrames(1));
    ASSERT_EQ(videoHelperPause(player), 1);
    auto item = native::PlayerOfHandle(player)->audioItem();
    item->SettleStatus(media::PlayerItemStatus::Unknown, "");
    testsupport::PumpFor(30ms);
    EXPECT_EQ(videoHelperGetStatus(player), 1);
    // Media that has already been played must not fall back to state 4 on a further ready report;
    // the pause has to stand.
    item->SettleStatus(media::PlayerItemStatus::ReadyToPlay, "");
    testsupport::PumpFor(30ms);
    EXPECT_EQ(videoHelperGetStatus(player), 1);
}

TEST_F(PlaybackTest, AudioOnlyPlaysItsSoundOnTheClockAndPauseStopsIt) {
    LoadReady("audio_only.m4a");
    ASSERT_EQ(videoHelperPlay(player, 0, -1.0f), 1);
    EXPECT_EQ(videoHelperGetStatus(player), 3);
    // The clock's first tick starts the sound.
    EXPECT_TRUE(PumpUntil([this] { return native::PlayerOfHandle(player)->isAudioPlaying(); }));
    EXPECT_EQ(videoHelperUpdateVideoData(player), 3);
    EXPECT_EQ(Texture(), 0u);
    ASSERT_EQ(videoHelperPause(player), 1);
    EXPECT_FALSE(native::PlayerOfHandle(player)->isAudioPlaying());
}

TEST_F(PlaybackTest, AReaderThatCannotStartAtASeekFailsAtTheNextRead) {
    DrivenClock clock(100.0);
    std::filesystem::path copy = std::filesystem::path(testing::TempDir()) /
                                 ("playback_test_" + std::to_string(::getpid()) + "_av.mp4");
    std::filesystem::copy_file(testmedia::Path("av.mp4"), copy, std::filesystem::copy_options::overwrite_existing);
    LoadReady(copy.c_str());
    ASSERT_EQ(videoHelperPlay(player, 0, -1.0f), 1);
    ASSERT_TRUE(ShowsFrames(1));
    ASSERT_EQ(videoHelperPause(player), 1);
    std::filesystem::remove(copy);  // the new reader of the seek cannot open it
    // The seek is checked against the known length alone, so it is accepted although the file is
    // gone. The failure shows up after the next play, which also still returns 1.
    ASSERT_EQ(videoHelperSeekTo(player, 1.0f), 1);
    LogCapture log;
    ASSERT_EQ(videoHelperPlay(player, 0, -1.0f), 1);
    // Waits for any state other than 3, so that a wrong outcome is reported by the next check at
    // once instead of after the deadline.
    ASSERT_TRUE(UpdateUntil([this] { return videoHelperGetStatus(player) != 3; }));
    EXPECT_EQ(videoHelperGetStatus(player), 6);
    EXPECT_TRUE(log.Contains("Error - AVAssetReader not in reading state"));
    EXPECT_TRUE(log.ContainsPrefix("getNextVideoFrame -> AVAssetReaderStatusFailed: "));
    EXPECT_FALSE(native::PlayerOfHandle(player)->isAudioPlaying());
    uint64_t ticks = Counters().ticks;
    testsupport::PumpFor(100ms);
    EXPECT_EQ(Counters().ticks, ticks) << "the frame thread has ended";
    // A failed player refuses to play, so the failure cannot be overcome by a further call to
    // play.
    EXPECT_EQ(videoHelperPlay(player, 0, -1.0f), 0);
}

TEST_F(PlaybackTest, AudioOnlyAppliesARequestedPosition) {
    LoadReady("audio_only.m4a");
    ASSERT_EQ(videoHelperSeekTo(player, 0.5f), 1);
    ASSERT_EQ(videoHelperPlay(player, 0, -1.0f), 1);
    ASSERT_TRUE(PumpUntil([this] { return native::PlayerOfHandle(player)->isAudioPlaying(); }));
    // The seek step moved the sound there and set its volume from there.
    auto mix = native::PlayerOfHandle(player)->audioItem()->GetAudioMix();
    ASSERT_TRUE(mix.has_value());
    EXPECT_DOUBLE_EQ(mix->fromSeconds, 0.5);
    EXPECT_GE(native::PlayerOfHandle(player)->audioTime(), 0.5);
    EXPECT_GE(videoHelperGetCurrentPosition(player), 0.5f);
}

TEST_F(PlaybackTest, TruncatedFileEndsOrFailsWithoutCrashing) {
    LoadReady("truncated.mp4");
    ASSERT_EQ(videoHelperPlay(player, 0, -1.0f), 1);
    // Where the data breaks off decides whether reading ends normally or with an error, so both
    // final states are accepted. The position must then match the state: 0 after an end, -1 after
    // a failure.
    ASSERT_TRUE(UpdateUntil([this] { int s = videoHelperGetStatus(player); return s == 0 || s == 6; }));
    EXPECT_EQ(videoHelperGetCurrentPosition(player) , videoHelperGetStatus(player) == 0 ? 0.0f : -1.0f);
}

}  // namespace
