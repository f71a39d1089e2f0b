// Loading rules, the asynchronous preparation and the queries, through the
// entry functions.

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <thread>

#include <unistd.h>

#include "native/video_player/HandleAccess.h"
#include "native/video_player/VideoPlayerHelper.h"
#include "native/video_player/VideoPlayerHelperObject.h"
#include "platform/media/MainQueue.h"
#include "platform/media/ResourceFolder.h"
#include "tests/native/PlayerTestSupport.h"

namespace {

using testsupport::LogCapture;
using testsupport::PumpUntil;

class LoadTest : public testsupport::PlayerTest {
protected:
    // Waits until the state leaves 5 (not ready).
    int SettledState() {
        PumpUntil([this] { return videoHelperGetStatus(player) != 5; });
        return videoHelperGetStatus(player);
    }
};

struct UrlCase {
    const char* path;
    int mediaType;
    int playableOnTexture;
    int playableFullscreen;
};

void PrintTo(const UrlCase& c, std::ostream* out) { *out << c.path << " type " << c.mediaType; }

class UrlLoad : public LoadTest, public testing::WithParamInterface<UrlCase> {};

TEST_P(UrlLoad, IsReadyAtOnceAndNotOpened) {
    const UrlCase& c = GetParam();
    LogCapture log;
    EXPECT_EQ(videoHelperLoad(player, c.path, c.mediaType, 0, 0.0f), 1);
    EXPECT_EQ(videoHelperGetStatus(player), 4);
    EXPECT_EQ(videoHelperIsPlayableOnTexture(player), c.playableOnTexture);
    EXPECT_EQ(videoHelperIsPlayableFullscreen(player), c.playableFullscreen);
    // A local file reports its loading through the main queue. Nothing to run right after the load
    // shows that no such work was started for a URL.
    EXPECT_EQ(mainQueueDrain(), 0);  // nothing was loaded in the background
    EXPECT_EQ(videoHelperGetVideoWidth(player), -1);
    EXPECT_EQ(videoHelperGetVideoHeight(player), -1);
    EXPECT_EQ(videoHelperGetLength(player), -1.0f);
    // Compared as a whole, so each of the three queries logs once, in this order, and the load
    // itself logs nothing.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "Video width available only for video that is playable on texture",
                               "Video height available only for video that is playable on texture",
                               "Video length available only for video that is playable on texture"}));
    EXPECT_EQ(videoHelperPlay(player, 0, -1.0f), 0);  // no texture playback of a URL
    EXPECT_EQ(videoHelperGetStatus(player), 4);
}

// A URL is never playable on the texture, and types 1 and 2 allow full screen while 0 does not.
// With type 2, "://" anywhere in the text makes it a URL, even behind a folder name. The unknown
// type 7 loads but can be played in neither way.
INSTANTIATE_TEST_SUITE_P(Cases, UrlLoad, testing::Values(
    UrlCase{"http://example.com/movie.mp4", 2, 0, 1},
    UrlCase{"http://example.com/movie.mp4", 0, 0, 0},
    UrlCase{"http://example.com/movie.mp4", 1, 0, 1},
    UrlCase{"videos/odd://name.mp4", 2, 0, 1},
    UrlCase{"av.mp4", 1, 0, 1},          // full screen only: taken as a URL string, unresolved
    UrlCase{"not a url at all", 1, 0, 1},  // an invalid URL string still loads (it has no URL)
    UrlCase{"av.mp4", 7, 0, 0}));

struct LocalCase {
    const char* what;
    std::string path;
    int width;
};

void PrintTo(const LocalCase& c, std::ostream* out) { *out << c.what; }

class LocalLoad : public LoadTest, public testing::WithParamInterface<LocalCase> {};

TEST_P(LocalLoad, ResolvesAgainstTheResourceFolderAndBecomesReady) {
    LogCapture log;
    ASSERT_EQ(videoHelperLoad(player, GetParam().path.c_str(), 2, 0, 0.0f), 1);
    // The queue is not pumped between the load and these checks, so the state is still 5 however
    // fast the background work is.
    EXPECT_EQ(videoHelperGetStatus(player), 5);
    EXPECT_EQ(videoHelperGetVideoWidth(player), -1);  // still loading
    EXPECT_TRUE(log.Contains("Video width not available in current state"));
    EXPECT_EQ(SettledState(), 4);
    EXPECT_EQ(videoHelperIsPlayableOnTexture(player), 1);
    EXPECT_EQ(videoHelperGetVideoWidth(player), GetParam().width);
    EXPECT_GT(videoHelperGetLength(player), 0.9f);
}

// The second path leaves the resource folder and comes back into it by name. Its width of 322
// differs from the 64 of the other clips, so a mix-up of files would show.
INSTANTIATE_TEST_SUITE_P(Paths, LocalLoad, testing::Values(
    LocalCase{"bare file name", "video_only.mp4", 64},
    LocalCase{"relative path with folders", "../media/padded.mp4", 322},
    LocalCase{"absolute path", testmedia::Path("av.mp4"), 64}));

// The main queue has to be pumped to get from state 5 to 4, as the tracks and the audio item
// report through it.
TEST_F(LoadTest, WithAudioPassesThroughNotReadyToReady) {
    ASSERT_EQ(videoHelperLoad(player, "av.mp4", 2, 0, 0.0f), 1);
    EXPECT_EQ(videoHelperGetStatus(player), 5);
    EXPECT_EQ(SettledState(), 4);
    EXPECT_EQ(videoHelperGetVideoWidth(player), 64);
    EXPECT_EQ(videoHelperGetVideoHeight(player), 48);
    EXPECT_NEAR(videoHelperGetLength(player), 2.0f, 0.05f);
}

TEST_F(LoadTest, AudioWithoutVideoBecomesReadyWithNoPictureSize) {
    LogCapture log;
    ASSERT_EQ(videoHelperLoad(player, "audio_only.m4a", 0, 0, 0.0f), 1);
    EXPECT_EQ(SettledState(), 4);
    EXPECT_TRUE(log.Contains("***** No video tracks in asset *****"));
    // 0 is the answer of a ready media that has no picture, while -1 would mean that the query was
    // refused.
    EXPECT_EQ(videoHelperGetVideoWidth(player), 0);
    EXPECT_NEAR(videoHelperGetLength(player), 1.0f, 0.05f);
}

TEST_F(LoadTest, VideoWithoutAudioLogsItAndHasNoVolume) {
    LogCapture log;
    ASSERT_EQ(videoHelperLoad(player, "video_only.mp4", 2, 0, 0.0f), 1);
    EXPECT_EQ(SettledState(), 4);
    EXPECT_TRUE(log.Contains("***** No audio tracks in asset *****"));
    // Here 0 means refused: the media is ready, but there is no audio whose volume could be set.
    EXPECT_EQ(videoHelperSetVolume(player, 0.5f), 0);
}

struct PlayNowCase {
    const char* file;
    int playImmediately;
    int settledState;  // 3: texture playback started by itself
    bool audioPlaying;
};

void PrintTo(const PlayNowCase& c, std::ostream* out) { *out << c.file << " play now " << c.playImmediately; }

class PlayImmediately : public LoadTest, public testing::WithParamInterface<PlayNowCase> {};

TEST_P(PlayImmediately, StartsTexturePlaybackOnlyWhenAsked) {
    const PlayNowCase& c = GetParam();
    ASSERT_EQ(videoHelperLoad(player, c.file, 2, c.playImmediately, 0.0f), 1);
    EXPECT_EQ(videoHelperGetStatus(player), 5);
    // With play-immediately the first state seen after 5 must already be 3. Passing through 4 on
    // the way could end the wait there and fail the comparison.
    EXPECT_EQ(SettledState(), c.settledState);
    // With pictures, the audio starts at the frame thread's first tick.
    auto audioPlaying = [this] { return native::PlayerOfHandle(player)->isAudioPlaying(); };
    if (c.audioPlaying) {
        EXPECT_TRUE(PumpUntil(audioPlaying, std::chrono::seconds(2)));
    } else {
        // That something does not start can only be seen by waiting; 100 ms gives a wrong start
        // time to show itself.
        testsupport::PumpFor(std::chrono::milliseconds(100));
        EXPECT_FALSE(audioPlaying());
    }
}

INSTANTIATE_TEST_SUITE_P(Media, PlayImmediately, testing::Values(
    PlayNowCase{"av.mp4", 1, 3, true},  // when the audio item is ready
    PlayNowCase{"av.mp4", 0, 4, false},
    PlayNowCase{"audio_only.m4a", 1, 3, true},
    PlayNowCase{"video_only.mp4", 1, 3, false},  // without audio, once prepared
    PlayNowCase{"video_only.mp4", 0, 4, false}));

class BrokenFile : public LoadTest, public testing::WithParamInterface<const char*> {};

TEST_P(BrokenFile, FailsSoThePlaneCanShowItsError) {
    LogCapture log;
    // Asks for play-immediately, so the test also shows that a failed file ends in state 6 (error)
    // and not in playback.
    ASSERT_EQ(videoHelperLoad(player, GetParam(), 2, 1, 0.0f), 1);
    EXPECT_EQ(SettledState(), 6);
    EXPECT_TRUE(log.ContainsPrefix("Error - The asset's tracks were not loaded: "));
    EXPECT_EQ(videoHelperGetLength(player), -1.0f);
    EXPECT_TRUE(log.Contains("Video length not available in current state"));
    EXPECT_EQ(videoHelperPlay(player, 0, -1.0f), 0);
    // A load after a failure is accepted.
    EXPECT_EQ(videoHelperLoad(player, "video_only.mp4", 2, 0, 0.0f), 1);
    // No unload is needed in between: unlike state 4, state 6 does not count as media already
    // loaded.
    EXPECT_EQ(SettledState(), 4);
}

// A file that is not there, one without content and one with damaged content must all fail in the
// same way, with the same log prefix.
INSTANTIATE_TEST_SUITE_P(Files, BrokenFile, testing::Values("missing.mp4", "empty.mp4", "corrupt.mp4"));

// A copy of a test clip that the test may delete.
std::string DisposableCopy(const char* clip) {
    // The process id in the name keeps test runs that share the temporary folder from deleting
    // each other's copy.
    std::filesystem::path copy = std::filesystem::path(testing::TempDir()) /
                                 ("load_test_" + std::to_string(::getpid()) + "_" + clip);
    // Without the overwrite option the copy would throw if an earlier run had left a file of this
    // name.
    std::filesystem::copy_file(testmedia::Path(clip), copy, std::filesystem::copy_options::overwrite_existing);
    return copy.string();
}

TEST_F(LoadTest, FileGoneBeforeItsReaderStartsFailsThePreparation) {
    const std::string path = DisposableCopy("av.mp4");
    LogCapture log;
    ASSERT_EQ(videoHelperLoad(player, path.c_str(), 2, 0, 0.0f), 1);
    // The tracks are read; their report waits on the main queue.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Sleeps instead of pumping, because a pump would deliver the report and start the reader
    // while the file still exists. The limit of 10 s keeps a lost report from hanging the test.
    while (media::PendingMainTasks() == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The file goes after its tracks were read and before their report is handled, so the tracks
    // load well and only the reader finds nothing.
    std::filesystem::remove(path);
    EXPECT_EQ(SettledState(), 6);
    EXPECT_TRUE(log.Contains("Error - AVAssetReader not in reading state"));
    EXPECT_TRUE(log.Contains("Error - Unable to prepare media for playback"));
    EXPECT_TRUE(native::PlayerOfHandle(player)->audioItem() == nullptr) << "no audio player for a failed preparation";
}

TEST_F(LoadTest, SecondLoadIsRefusedAndChangesNothing) {
    ASSERT_EQ(videoHelperLoad(player, "http://example.com/a.mp4", 1, 0, 0.0f), 1);
    LogCapture log;
    // The second load differs from the first in both path and type. Had type 0 been stored, the
    // full-screen query below would answer 0 instead of 1.
    EXPECT_EQ(videoHelperLoad(player, "video_only.mp4", 0, 0, 0.0f), 0);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"Media already loaded.  Unload current media first."});
    EXPECT_EQ(videoHelperGetStatus(player), 4);
    EXPECT_EQ(videoHelperIsPlayableOnTexture(player), 0);
    EXPECT_EQ(videoHelperIsPlayableFullscreen(player), 1);
    EXPECT_EQ(mainQueueDrain(), 0);
}

TEST_F(LoadTest, SecondLoadWhileTracksLoadReplacesTheFirst) {
    ASSERT_EQ(videoHelperLoad(player, "av.mp4", 2, 0, 0.0f), 1);
    LogCapture log;
    EXPECT_EQ(videoHelperLoad(player, "video_only.mp4", 2, 0, 0.0f), 1);  // still state 5: accepted
    EXPECT_EQ(SettledState(), 4);
    // The first load is cancelled, and its report still arrives as an error. It must not put the
    // player, which now belongs to the second load, into state 6.
    EXPECT_TRUE(log.Contains("Error - The asset's tracks were not loaded: The load was cancelled before the tracks were read"));
    // av.mp4 has audio, so a volume that can be set would mean that the first media was still in
    // place.
    EXPECT_EQ(videoHelperSetVolume(player, 0.5f), 0);  // the second media, without audio
}

TEST_F(LoadTest, SecondLoadWhileTheFirstWaitsForItsAudioLeavesNothingOfTheFirst) {
    ASSERT_EQ(videoHelperLoad(player, "av.mp4", 2, 0, 0.0f), 1);
    // The tracks are read and the audio item made; its ready report runs
    // only at a later drain.
    ASSERT_TRUE(PumpUntil([this] { return native::PlayerOfHandle(player)->audioItem() != nullptr; }));
    // The audio item exists but its ready report has not run, so the player still counts as not
    // ready and accepts another load.
    ASSERT_EQ(videoHelperGetStatus(player), 5);
    ASSERT_EQ(videoHelperLoad(player, "padded.mp4", 2, 0, 0.0f), 1);
    EXPECT_EQ(SettledState(), 4);
    EXPECT_EQ(videoHelperGetVideoWidth(player), 322) << "ready only once the second media is prepared";
    // Gives the first item's late ready report time to arrive. It must neither bring the old audio
    // back nor change the state.
    testsupport::PumpFor(std::chrono::milliseconds(50));
    EXPECT_TRUE(native::PlayerOfHandle(player)->audioItem() == nullptr) << "the first media's audio is gone";
    EXPECT_EQ(videoHelperGetStatus(player), 4);
}

struct BadPathCase {
    const char* what;
    const char* path;
};

void PrintTo(const BadPathCase& c, std::ostream* out) { *out << c.what; }

class BadPath : public LoadTest, public testing::WithParamInterface<BadPathCase> {};

TEST_P(BadPath, IsRefusedAndChangesNothing) {
    LogCapture log;
    // Loads with type 1, which allows full screen. Had the type been stored before the path was
    // refused, the query below would answer 1.
    EXPECT_EQ(videoHelperLoad(player, GetParam().path, 1, 0, 0.0f), 0);
    EXPECT_EQ(videoHelperGetStatus(player), 5);
    EXPECT_EQ(videoHelperIsPlayableFullscreen(player), 0);  // the media type was not stored
    EXPECT_EQ(mainQueueDrain(), 0);
}

// Apart from null, each path is malformed UTF-8. The literal of the overlong slash is split in two
// because a hex escape takes in every hex digit that follows, and the "e" of "etc" is one.
INSTANTIATE_TEST_SUITE_P(Paths, BadPath, testing::Values(
    BadPathCase{"null", nullptr},
    BadPathCase{"lone continuation byte", "video\x80.mp4"},
    BadPathCase{"overlong slash", "\xC0\xAF" "etc"},
    BadPathCase{"cut sequence", "video\xE2\x82"},
    BadPathCase{"surrogate", "\xED\xA0\x80.mp4"}));

TEST_F(LoadTest, StartPositionSetsTheCursorAndMinusOneKeepsIt) {
    ASSERT_EQ(videoHelperLoad(player, "video_only.mp4", 2, 0, 1.5f), 1);
    EXPECT_EQ(SettledState(), 4);
    EXPECT_EQ(videoHelperGetCurrentPosition(player), 1.5f);
    // Unloading puts the cursor back to 0. The -1 of the next load keeps that value, so the last
    // query answers 0 and not the earlier 1.5.
    videoHelperUnload(player);
    ASSERT_EQ(videoHelperLoad(player, "video_only.mp4", 2, 0, -1.0f), 1);
    EXPECT_EQ(SettledState(), 4);
    EXPECT_EQ(videoHelperGetCurrentPosition(player), 0.0f);
}

TEST_F(LoadTest, UnloadWithNothingLoadedIsTrue) {
    EXPECT_EQ(videoHelperUnload(player), 1);
    EXPECT_EQ(videoHelperGetStatus(player), 5);
}

TEST_F(LoadTest, UnloadWhileTracksLoadLeavesNotReady) {
    // Play-immediately is on, so a late report that was wrongly taken as success would start
    // playback after the unload.
    ASSERT_EQ(videoHelperLoad(player, "av.mp4", 2, 1, 0.0f), 1);
    EXPECT_EQ(videoHelperUnload(player), 1);
    LogCapture log;
    // Waiting for the message makes sure that the cancelled load's report has really been
    // delivered. Only then does a state of 5, and not 6, prove that it was ignored.
    EXPECT_TRUE(PumpUntil([&] { return log.ContainsPrefix("Error - The asset's tracks were not loaded: "); }));
    testsupport::PumpFor(std::chrono::milliseconds(50));
    EXPECT_EQ(videoHelperGetStatus(player), 5);
}

TEST_F(LoadTest, DestroyWhileTracksLoadIsSafe) {
    ASSERT_EQ(videoHelperLoad(player, "av.mp4", 2, 1, 0.0f), 1);
    LogCapture log;
    EXPECT_EQ(videoHelperDestroy(player), 1);
    // TearDown destroys whatever is in this field, so it needs a live player again.
    player = videoHelperCreate();
    // The report of the cancelled load is delivered after its player has been destroyed, so
    // handling it must not touch that player.
    EXPECT_TRUE(PumpUntil([&] { return log.ContainsPrefix("Error - The asset's tracks were not loaded: "); }));
}

TEST_F(LoadTest, QueriesOfALocalMediaBeforeLoadingSayTheState) {
    LogCapture log;
    ASSERT_EQ(videoHelperLoad(player, "video_only.mp4", 0, 0, 0.0f), 1);
    EXPECT_EQ(videoHelperGetVideoHeight(player), -1);
    EXPECT_EQ(videoHelperGetLength(player), -1.0f);
    // The text differs from the one for a URL: this media can be played on the texture and is only
    // not ready yet, so asking again later can succeed.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Video height not available in current state",
                                                     "Video length not available in current state"}));
}

}  // namespace
