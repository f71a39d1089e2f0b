// Full-screen playback through the entry functions: the start from every
// state that allows it, the ways it ends and the position each leaves, the
// controls while it runs, URLs, and unload, destroy and on-pause while the
// movie player still has reports on their way. The movie runs on the media
// clock, which the tests drive by hand.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "native/video_player/HandleAccess.h"
#include "native/video_player/VideoPlayerHelper.h"
#include "platform/gl/EglContext.h"
#include "platform/media/PlayerItem.h"
#include "platform/media/ResourceFolder.h"
#include "platform/media/movie/MoviePlayerController.h"
#include "platform/media/movie/NotificationCenter.h"
#include "platform/media/movie/Window.h"
#include "tests/native/PlayerTestSupport.h"

namespace {

using namespace std::chrono_literals;
using testsupport::DrivenClock;
using testsupport::LogCapture;
using testsupport::PumpFor;
using testsupport::PumpUntil;

constexpr double kStart = 100.0;  // the media clock when each test begins

// Compared as a whole vector with what the player has registered, so a missing name, an extra one
// or another order fails.
const std::vector<std::string> kMovieReportsInOrder = {
    media::MPMoviePlayerPlaybackDidFinishNotification,
    media::MPMoviePlayerLoadStateDidChangeNotification,
    media::MPMoviePlayerDidExitFullscreenNotification,
};

class FullscreenTest : public testsupport::PlayerTest {
protected:
    // Runs once for each suite built on this fixture. They share the one static pointer, which
    // works because suites run one after another and each clears it at its end.
    static void SetUpTestSuite() { context = std::make_unique<gl::EglContext>(); }
    static void TearDownTestSuite() { context.reset(); }

    void SetUp() override {
        mainQueueDrain();
        baselineObservers = media::NotificationCenter::Default().ObserverCount();
        PlayerTest::SetUp();
    }
    void TearDown() override {
        PlayerTest::TearDown();
        EXPECT_EQ(media::NotificationCenter::Default().ObserverCount(), baselineObservers);
        EXPECT_EQ(media::FindMoviePlayerInKeyWindow(), nullptr);
    }

    // Reaches the object behind the opaque handle for what the entry functions do not tell. The
    // reference must not be used once the handle is destroyed.
    native::VideoPlayerHelper& Helper() { return *native::PlayerOfHandle(player); }
    // Returns a shared pointer, so a test that stores the result keeps the movie player alive.
    // Tests that go on to watch the movie's end reset their copy first.
    std::shared_ptr<media::MoviePlayerController> Movie() { return Helper().fullscreenMoviePlayer(); }
    std::vector<std::string> HelperRegistrations() {
        return media::NotificationCenter::Default().ObservedNames(native::PlayerOfHandle(player));
    }

    // Leaves the player in state 4 (ready) with the cursor at 0 and nothing playing. A failed
    // ASSERT returns only from this helper, not from the test that called it.
    void LoadReady(const std::string& path, int mediaType = 2) {
        ASSERT_EQ(videoHelperLoad(player, path.c_str(), mediaType, 0, 0.0f), 1);
        ASSERT_TRUE(PumpUntil([this] { return videoHelperGetStatus(player) != 5; }));
        ASSERT_EQ(videoHelperGetStatus(player), 4);
    }
    // Uploads, as the engine's frame loop would, until a frame has reached
    // the texture.
    bool ShowsAFrame() {
        // The count is not reset here, so this proves a new picture only on the first use after
        // the player was created.
        return PumpUntil([this] {
            videoHelperUpdateVideoData(player);
            return Helper().counters().framesUploaded >= 1;
        });
    }
    // Plays full screen and waits until the movie shows full screen.
    void StartFullscreen(float position = 0.0f) {
        // State 7 (full screen) is set by the play call itself, while the movie shows only after
        // queued reports have been delivered. The state is therefore checked at once and the movie
        // is waited for.
        ASSERT_EQ(videoHelperPlay(player, 1, position), 1);
        ASSERT_EQ(videoHelperGetStatus(player), 7);
        ASSERT_TRUE(PumpUntil([this] {
            auto movie = Movie();
            return movie && movie->IsFullscreen();
        }));
    }
    // Lets the movie play for `seconds` on the driven clock.
    void Advance(double seconds) {
        // Sets an absolute time. A movie started while the clock stood at 100 is at 0.75 s once
        // Advance(0.75) has put the clock at 100.75.
        now += seconds;
        clock.Set(now);
    }

    static std::unique_ptr<gl::EglContext> context;
    double now = kStart;
    DrivenClock clock{kStart};
    int baselineObservers = 0;
};

std::unique_ptr<gl::EglContext> FullscreenTest::context;

// ---- The start ----

struct StartCase {
    int state;       // where texture playback stands when full screen is asked for
    float position;  // the position argument of the full-screen play
};

// The test framework finds this function through the parameter's type and uses it to describe a
// failing case, instead of dumping the bytes of the struct.
void PrintTo(const StartCase& c, std::ostream* out) { *out << "state " << c.state << ", position " << c.position; }

class FullscreenStart : public FullscreenTest, public testing::WithParamInterface<StartCase> {
protected:
    // Brings the loaded player (cursor 0) to a texture-playback state with
    // the cursor away from 0 wherever the state keeps one.
    void BringTo(int state) {
        // LoadReady has already left the player in state 4. Every other state is reached by
        // playing on the texture from 0.5 s; state 3 (playing) is what that play gives, so it
        // needs no branch of its own.
        if (state == 4) return;
        ASSERT_EQ(videoHelperPlay(player, 0, 0.5f), 1);
        ASSERT_TRUE(ShowsAFrame());
        if (state == 1) {
            ASSERT_EQ(videoHelperPause(player), 1);
        }
        if (state == 2) {
            ASSERT_EQ(videoHelperStop(player), 1);
        }
        if (state == 0) {
            // The clip lasts about 2 s and was started at 0.5 s, so 5 s on the clock is well past
            // its end, which gives state 0.
            Advance(5.0);
            ASSERT_TRUE(PumpUntil([this] { return videoHelperGetStatus(player) == 0; }));
        }
        ASSERT_EQ(videoHelperGetStatus(player), state);
    }
};

TEST_P(FullscreenStart, PlaysFromTheBeginningAndEndsInReady) {
    const StartCase& c = GetParam();
    LoadReady("av.mp4");
    BringTo(c.state);
    // BringTo and StartFullscreen use ASSERT, which does not stop this test by itself. Going on
    // after a failure could use a movie that is null.
    if (HasFatalFailure()) return;

    StartFullscreen(c.position);
    if (HasFatalFailure()) return;
    auto movie = Movie();
    EXPECT_EQ(media::FindMoviePlayerInKeyWindow(), movie) << "the movie's view is on top of the key window";
    EXPECT_EQ(movie->CurrentPlaybackTime(), 0.0) << "the position argument is not used";
    EXPECT_TRUE(movie->IsPlaying());
    // Texture playback is not running beside the movie.
    EXPECT_FALSE(Helper().isAudioPlaying());
    // A tick count that stands still for 100 ms shows that the frame thread is not running, which
    // no single reading could.
    uint64_t ticks = Helper().counters().ticks;
    PumpFor(100ms);
    EXPECT_EQ(Helper().counters().ticks, ticks);

    // The clock has not moved since the start, so the movie is at exactly 0.75 s when the user
    // leaves. That differs from the 0.5 s given to texture playback, so an old cursor would show.
    Advance(0.75);
    movie->UserExitFullscreen();
    ASSERT_TRUE(PumpUntil([this] { return videoHelperGetStatus(player) != 7; }));
    EXPECT_EQ(videoHelperGetStatus(player), 4) << "not back in the state texture playback had";
    EXPECT_FLOAT_EQ(videoHelperGetCurrentPosition(player), 0.75f);
}

// 12.5 s lies far past the end of the 2 s clip, and -1 means "from the cursor" in texture
// playback. Neither may move the movie's start away from 0.
INSTANTIATE_TEST_SUITE_P(States, FullscreenStart, testing::Values(
    StartCase{4, 0.0f},
    StartCase{4, 12.5f},
    StartCase{4, -1.0f},
    StartCase{0, 12.5f},
    StartCase{1, -1.0f},
    StartCase{2, 0.0f},
    StartCase{3, 12.5f}));

TEST_F(FullscreenTest, RegistersForItsOwnMovieInOrderAndUnregistersFirstAtTheEnd) {
    LoadReady("video_only.mp4");
    StartFullscreen();
    if (HasFatalFailure()) return;
    EXPECT_EQ(HelperRegistrations(), kMovieReportsInOrder);

    // A second observer of the same movie sees the finish report that the
    // end's own stop posts; the player, unregistered before it, does not.
    auto movie = Movie();
    // The address of this variable identifies the spy when it is added and removed; its value is
    // never read.
    int spyToken = 0;
    auto spyLifetime = std::make_shared<int>(0);
    std::vector<int> reasonsSeen;
    std::vector<std::string> registrationsWhenSeen;
    media::NotificationCenter::Default().AddObserver(
        &spyToken, spyLifetime, media::MPMoviePlayerPlaybackDidFinishNotification, movie.get(),
        [&](const media::Notification& n) {
            // A report without a reason is recorded as -1, so it would fail the comparison below
            // instead of going unnoticed.
            reasonsSeen.push_back(n.IntValue(media::MPMoviePlayerPlaybackDidFinishReasonUserInfoKey).value_or(-1));
            registrationsWhenSeen = HelperRegistrations();
        });

    Advance(0.75);
    // Ends the movie inside the call: the registrations are checked straight after it, before the
    // main queue is pumped again.
    videoHelperOnPause(player);
    EXPECT_TRUE(HelperRegistrations().empty());
    ASSERT_TRUE(PumpUntil([&] { return !reasonsSeen.empty(); }));
    // Waits on after the first report, because the exact comparison that follows must also catch a
    // second one.
    PumpFor(50ms);
    EXPECT_EQ(reasonsSeen, std::vector<int>{media::kMovieFinishPlaybackEnded});
    EXPECT_TRUE(registrationsWhenSeen.empty());
    // A finish report with the reason "ended" normally puts the position at 0, as the MediaEnds
    // case below shows. That 0.75 s survives proves that the player did not handle the report of
    // its own stop.
    EXPECT_EQ(videoHelperGetStatus(player), 4);
    EXPECT_FLOAT_EQ(videoHelperGetCurrentPosition(player), 0.75f) << "the stop's report would have said 0";
    media::NotificationCenter::Default().RemoveObserver(&spyToken);
}

// ---- The end ----

enum class Ending { Done, LeaveFullscreen, OnPause, MediaEnds, ErrorReport, ReportWithoutReason };

struct EndCase {
    const char* what;
    Ending ending;
    float position;  // what the position query answers afterwards
};

void PrintTo(const EndCase& c, std::ostream* out) { *out << c.what; }

class FullscreenEnd : public FullscreenTest, public testing::WithParamInterface<EndCase> {};

TEST_P(FullscreenEnd, LeavesReadyTexturePlayerAtItsPosition) {
    const EndCase& c = GetParam();
    LoadReady("video_only.mp4");
    StartFullscreen();
    if (HasFatalFailure()) return;
    auto movie = Movie();
    // A finish report as the movie player sends it, with the reason given.
    auto postFinish = [&movie](std::optional<int> reason) {
        media::Notification report;
        report.name = media::MPMoviePlayerPlaybackDidFinishNotification;
        report.object = movie.get();
        if (reason) report.userInfo[media::MPMoviePlayerPlaybackDidFinishReasonUserInfoKey] = *reason;
        media::NotificationCenter::Default().Post(report);
    };
    // Starts before the ending is triggered, so that a failure message logged inside the call
    // itself is caught too.
    LogCapture log;
    switch (c.ending) {
        case Ending::Done: Advance(0.75); movie->UserPressDone(); break;
        case Ending::LeaveFullscreen: Advance(0.75); movie->UserExitFullscreen(); break;
        case Ending::OnPause: Advance(0.75); videoHelperOnPause(player); break;
        // The clip is 2 s long, so 5 s takes the movie past its end.
        case Ending::MediaEnds: Advance(5.0); break;
        case Ending::ErrorReport: Advance(0.75); postFinish(media::kMovieFinishPlaybackError); break;
        case Ending::ReportWithoutReason: Advance(0.75); postFinish(std::nullopt); break;
    }
    // Only this ending is checked before the queue is pumped. The others are given time by the
    // wait below, which returns at once when the state has already changed.
    if (c.ending == Ending::OnPause) {
        EXPECT_EQ(videoHelperGetStatus(player), 4) << "on-pause ends at once";
    }
    ASSERT_TRUE(PumpUntil([this] { return videoHelperGetStatus(player) != 7; }));
    // Drops the test's own reference, so that it is not the test that keeps the movie player alive
    // while the last reports are delivered.
    movie.reset();
    PumpFor(60ms);  // whatever the closing movie still posts
    // Must hold in both directions: the error is logged, and the other endings, among them the
    // report without a reason, log no failure.
    EXPECT_EQ(log.ContainsPrefix("Full-screen playback failed: "), c.ending == Ending::ErrorReport);

    // During full screen the position query logs a refusal and answers -1. With the log emptied
    // first, silence here shows that the query was answered by the texture player.
    log.Clear();
    EXPECT_EQ(videoHelperGetStatus(player), 4);
    EXPECT_FLOAT_EQ(videoHelperGetCurrentPosition(player), c.position);
    EXPECT_TRUE(log.Lines().empty()) << "the texture player is selected again";
    EXPECT_EQ(Movie(), nullptr);
    EXPECT_EQ(media::FindMoviePlayerInKeyWindow(), nullptr);
    EXPECT_TRUE(HelperRegistrations().empty());
}

// When the user or the app breaks off the movie, the 0.75 s it had reached is kept. The end of the
// media, an error and a missing reason put the position at 0, although in the last two cases the
// movie had also played for 0.75 s.
INSTANTIATE_TEST_SUITE_P(Endings, FullscreenEnd, testing::Values(
    EndCase{"the user presses Done", Ending::Done, 0.75f},
    EndCase{"the user leaves full screen", Ending::LeaveFullscreen, 0.75f},
    EndCase{"the app is paused", Ending::OnPause, 0.75f},
    EndCase{"the media plays to its end", Ending::MediaEnds, 0.0f},
    EndCase{"the movie reports an error", Ending::ErrorReport, 0.0f},
    EndCase{"a finish report without a reason", Ending::ReportWithoutReason, 0.0f}));

TEST_F(FullscreenTest, TexturePlayAfterwardsStartsPictureAndAudioAtThePositionLeft) {
    LoadReady("av.mp4");
    StartFullscreen();
    if (HasFatalFailure()) return;
    Advance(1.0);
    Movie()->UserExitFullscreen();
    ASSERT_TRUE(PumpUntil([this] { return videoHelperGetStatus(player) == 4; }));

    // A position of -1 starts from the cursor, which the movie has left at 1.0 s. An explicit
    // position would hide a cursor that was not carried over.
    ASSERT_EQ(videoHelperPlay(player, 0, -1.0f), 1);
    ASSERT_TRUE(ShowsAFrame());
    // At 25 frames per second, 1.0 s times 25 gives index 25. It is read back from the texture, so
    // this checks the picture shown and not only the cursor.
    EXPECT_EQ(testsupport::IndexAt(Helper().videoTextureName(), 10, 10), 25) << "frame 25 is at 1 s";
    EXPECT_TRUE(Helper().isAudioPlaying());
    auto mix = Helper().audioItem()->GetAudioMix();
    ASSERT_TRUE(mix.has_value());
    EXPECT_DOUBLE_EQ(mix->fromSeconds, 1.0) << "the audio was sought to the same place";
}

TEST_F(FullscreenTest, OnlyTheFirstPlayableReportPutsTheMovieAtTheCursor) {
    LoadReady("video_only.mp4");
    StartFullscreen();
    if (HasFatalFailure()) return;
    auto movie = Movie();
    // Moves away from 0 before the report is sent again. The cursor is still 0, so a second seek
    // to it would be visible as a jump back.
    Advance(0.75);
    // The movie becomes playable again, as a stream does after a stall.
    media::Notification report;
    report.name = media::MPMoviePlayerLoadStateDidChangeNotification;
    report.object = movie.get();
    media::NotificationCenter::Default().Post(report);
    PumpFor(30ms);
    // The clock was not moved during the pump, so the time must be exactly what it was before the
    // report.
    EXPECT_DOUBLE_EQ(movie->CurrentPlaybackTime(), 0.75) << "not rewound to the beginning";
    EXPECT_TRUE(movie->IsFullscreen());
    EXPECT_EQ(videoHelperGetStatus(player), 7);
}

TEST_F(FullscreenTest, RunsWithoutAKeyWindow) {
    // The application object is shared by all tests, so its key window is kept here and put back
    // at the end. The later tests look for the movie in that window.
    auto window = media::Application::Shared().KeyWindow();
    media::Application::Shared().SetKeyWindow(nullptr);
    LoadReady("video_only.mp4");
    ASSERT_EQ(videoHelperPlay(player, 1, 0.0f), 1);
    EXPECT_TRUE(PumpUntil([this] { return Movie()->IsFullscreen(); }));
    Advance(0.5);
    videoHelperOnPause(player);
    EXPECT_EQ(videoHelperGetStatus(player), 4);
    EXPECT_FLOAT_EQ(videoHelperGetCurrentPosition(player), 0.5f);
    media::Application::Shared().SetKeyWindow(window);
}

TEST_F(FullscreenTest, OnPauseWithoutFullscreenChangesNothing) {
    LoadReady("video_only.mp4");
    ASSERT_EQ(videoHelperPlay(player, 0, 0.5f), 1);
    ASSERT_TRUE(ShowsAFrame());
    // The clock never moves in this test, so the position stays at the 0.5 s given to play.
    ASSERT_EQ(videoHelperPause(player), 1);
    videoHelperOnPause(player);
    EXPECT_EQ(videoHelperGetStatus(player), 1);
    EXPECT_FLOAT_EQ(videoHelperGetCurrentPosition(player), 0.5f);
    EXPECT_TRUE(HelperRegistrations().empty());
}

// ---- The controls while the movie plays ----

enum class Control { PlayTexture, PlayFullscreen, Pause, Stop, Seek, Position, Volume, Update };

// The answer that means "refused" differs by call: 0 for most controls, -1 for the position, and
// for the update the current state, 7.
struct ControlCase {
    const char* what;
    Control control;
    int result;
    const char* message;  // none: refused silently
};

void PrintTo(const ControlCase& c, std::ostream* out) { *out << c.what; }

class ControlDuringFullscreen : public FullscreenTest, public testing::WithParamInterface<ControlCase> {
protected:
    int Run(Control control) {
        switch (control) {
            case Control::PlayTexture: return videoHelperPlay(player, 0, -1.0f);
            case Control::PlayFullscreen: return videoHelperPlay(player, 1, 0.0f);
            case Control::Pause: return videoHelperPause(player);
            case Control::Stop: return videoHelperStop(player);
            case Control::Seek: return videoHelperSeekTo(player, 0.5f);
            // The cast is exact for the expected -1.0. An unrefused position such as 0.5 would be
            // cut to 0 and still fail the comparison.
            case Control::Position: return static_cast<int>(videoHelperGetCurrentPosition(player));
            case Control::Volume: return videoHelperSetVolume(player, 0.5f);
            case Control::Update: return videoHelperUpdateVideoData(player);
        }
        // Reached only by a value outside the enum. No case expects -2, so it could not pass as a
        // refusal.
        return -2;
    }
};

TEST_P(ControlDuringFullscreen, IsRefusedAndChangesNothing) {
    const ControlCase& c = GetParam();
    LoadReady("video_only.mp4");
    StartFullscreen();
    if (HasFatalFailure()) return;
    auto movie = Movie();
    LogCapture log;
    EXPECT_EQ(Run(c.control), c.result);
    if (c.message) {
        // The whole log is compared, so the message must come exactly once and with nothing beside
        // it.
        EXPECT_EQ(log.Lines(), std::vector<std::string>{c.message});
    } else {
        EXPECT_TRUE(log.Lines().empty());
    }
    EXPECT_EQ(videoHelperGetStatus(player), 7);
    // The same controller must still be there. A second full-screen play that replaced the movie
    // would pass the state check above but not this one.
    EXPECT_EQ(Movie(), movie);
    EXPECT_TRUE(movie->IsFullscreen());
    // This player has never played on the texture, so a single upload let through by a control
    // would raise the count from 0.
    EXPECT_EQ(Helper().counters().framesUploaded, 0u);
    EXPECT_EQ(HelperRegistrations(), kMovieReportsInOrder);
}

INSTANTIATE_TEST_SUITE_P(Controls, ControlDuringFullscreen, testing::Values(
    ControlCase{"play on the texture", Control::PlayTexture, 0, nullptr},
    ControlCase{"play full screen again", Control::PlayFullscreen, 0, nullptr},
    ControlCase{"pause", Control::Pause, 0, nullptr},
    ControlCase{"stop", Control::Stop, 0, nullptr},
    ControlCase{"seek", Control::Seek, 0, "Seek control available only when playing video on texture"},
    ControlCase{"position", Control::Position, -1,
                "Current playback position available only when playing video on texture"},
    ControlCase{"volume", Control::Volume, 0, "Volume control available only when playing video on texture"},
    ControlCase{"update", Control::Update, 7, nullptr}));

// ---- What is played ----

struct ContentCase {
    const char* what;
    // Functions instead of strings, so that the work is done when the test runs: PercentNamedClip
    // creates files on disk. The lambdas in the table capture nothing and so convert to plain
    // function pointers.
    std::string (*path)();        // what is loaded
    int mediaType;
    bool playsOnTexture;
    std::string (*contentUrl)();  // what the movie player is given
    bool playable;                // false: the movie reports an error
};

void PrintTo(const ContentCase& c, std::ostream* out) { *out << c.what; }

std::string MediaDir() { return ARV_TEST_MEDIA_DIR; }

// A link to a test clip whose name holds a percent escape of its own.
std::string PercentNamedClip() {
    // The space in the folder name makes this one path need both escapes, the one for a space and
    // the one for a percent sign.
    std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "fullscreen test";
    std::filesystem::create_directories(dir);
    // In a URL "%41" stands for the letter A. If the percent sign were not escaped to "%2541", the
    // movie player would look for "clipA.mp4" and find nothing.
    std::filesystem::path link = dir / "clip%41.mp4";
    // One test calls this more than once and the link stays on disk between runs. Creating it
    // again would throw, so an existing link is reused.
    if (!std::filesystem::is_symlink(link)) std::filesystem::create_symlink(MediaDir() + "/video_only.mp4", link);
    return link.string();
}

// Goes through the input once and writes to a separate string, so the percent signs it adds are
// not escaped again: "a %41" becomes "a%20%2541".
std::string EscapedPath(std::string path) {
    std::string out;
    for (char c : path) {
        if (c == '%') out += "%25";
        else if (c == ' ') out += "%20";
        else out += c;
    }
    return out;
}

class FullscreenContent : public FullscreenTest, public testing::WithParamInterface<ContentCase> {};

TEST_P(FullscreenContent, PlaysTheLoadedMediaOnlyAsItCan) {
    const ContentCase& c = GetParam();
    const std::string path = c.path();
    ASSERT_EQ(videoHelperLoad(player, path.c_str(), c.mediaType, 0, 0.0f), 1);
    ASSERT_TRUE(PumpUntil([this] { return videoHelperGetStatus(player) != 5; }));
    // The refused texture play comes before the full-screen play, so the rest of the test also
    // shows that the refusal did no harm.
    if (!c.playsOnTexture) {
        EXPECT_EQ(videoHelperPlay(player, 0, -1.0f), 0) << "a URL plays only full screen";
        EXPECT_EQ(videoHelperGetStatus(player), 4);
    }

    LogCapture log;
    ASSERT_EQ(videoHelperPlay(player, 1, 0.0f), 1);
    // The controller exists as soon as play returns. Its URL is read before the queue is pumped,
    // because a movie that cannot play is removed when its error is handled.
    auto movie = Movie();
    EXPECT_EQ(movie->ContentURL(), c.contentUrl());
    movie.reset();
    // A playable movie runs until the user ends it, so the test presses Done. An unplayable one
    // ends by its own error report, and the wait below covers both.
    if (c.playable) {
        ASSERT_TRUE(PumpUntil([this] { return Movie() && Movie()->IsFullscreen(); }));
        EXPECT_DOUBLE_EQ(Movie()->Duration(), 2.0);
        Movie()->UserPressDone();
    }
    ASSERT_TRUE(PumpUntil([this] { return videoHelperGetStatus(player) != 7; }));
    EXPECT_EQ(videoHelperGetStatus(player), 4);
    EXPECT_EQ(Movie(), nullptr);
    EXPECT_EQ(log.ContainsPrefix("Full-screen playback failed: "), !c.playable);
}

INSTANTIATE_TEST_SUITE_P(Media, FullscreenContent, testing::Values(
    ContentCase{"a local file by its name", [] { return std::string("video_only.mp4"); }, 2, true,
                [] { return "file://" + EscapedPath(MediaDir()) + "/video_only.mp4"; }, true},
    ContentCase{"a file URL", [] { return "file://" + MediaDir() + "/video_only.mp4"; }, 2, false,
                [] { return "file://" + MediaDir() + "/video_only.mp4"; }, true},
    ContentCase{"a local file with a percent sign in its name", PercentNamedClip, 2, true,
                [] { return "file://" + EscapedPath(PercentNamedClip()); }, true},
    ContentCase{"an unreachable web server", [] { return std::string("http://127.0.0.1:9/clip.mp4"); }, 1,
                false, [] { return std::string("http://127.0.0.1:9/clip.mp4"); }, false},
    ContentCase{"a text that is no URL", [] { return std::string("http://no host/clip.mp4"); }, 1, false,
                [] { return std::string(); }, false}));

// ---- Unload, destroy and on-pause while the movie is on ----

enum class Action { Unload, Destroy, OnPause };
// The phases differ in what is still queued when the action comes: the reports that bring the
// movie up, none that the test has triggered, or the report that ends it.
enum class Phase { Preparing, Showing, ReportPending };

struct TeardownCase {
    Action action;
    Phase phase;
};

void PrintTo(const TeardownCase& c, std::ostream* out) {
    // Indexed by the enum values, so the texts must stay in the order of Action and Phase.
    const char* actions[] = {"unload", "destroy", "on-pause"};
    const char* phases[] = {"while preparing", "while showing", "with a report pending"};
    *out << actions[static_cast<int>(c.action)] << " " << phases[static_cast<int>(c.phase)];
}

class TeardownDuringFullscreen : public FullscreenTest, public testing::WithParamInterface<TeardownCase> {};

TEST_P(TeardownDuringFullscreen, EndsTheMovieBeforeAnythingIsFreed) {
    const TeardownCase& c = GetParam();
    LoadReady("av.mp4");
    if (c.phase == Phase::Preparing) {
        // Nothing is pumped between this play and the action below, so the movie has not been
        // brought to full screen yet.
        ASSERT_EQ(videoHelperPlay(player, 1, 0.0f), 1);  // its reports are still to come
    } else {
        StartFullscreen();
        if (HasFatalFailure()) return;
        Advance(0.75);
    }
    if (c.phase == Phase::ReportPending) Movie()->UserPressDone();  // posted, not delivered

    switch (c.action) {
        case Action::Unload: EXPECT_EQ(videoHelperUnload(player), 1); break;
        case Action::Destroy:
            EXPECT_EQ(videoHelperDestroy(player), 1);
            // Keeps TearDown from destroying the handle a second time. From here on nothing in the
            // test may use the player when the action was Destroy.
            player = nullptr;
            break;
        case Action::OnPause: videoHelperOnPause(player); break;
    }
    // Both checks come before any pumping, so neither the removal of the view nor that of the
    // observers may wait for the main queue.
    EXPECT_EQ(media::FindMoviePlayerInKeyWindow(), nullptr) << "the view is gone at once";
    EXPECT_EQ(media::NotificationCenter::Default().ObserverCount(), baselineObservers);
    // A destroyed player has no state left to ask for. For that action, getting through this pump
    // and the checks in TearDown is the test.
    PumpFor(100ms);  // every report still on its way is delivered, or dropped

    if (c.action == Action::Unload) {
        EXPECT_EQ(videoHelperGetStatus(player), 5);
    }
    if (c.action == Action::OnPause) {
        EXPECT_EQ(videoHelperGetStatus(player), 4);
        // In the preparing phase the clock was never moved, so the position left is 0. In the
        // other two the movie had run for 0.75 s.
        EXPECT_FLOAT_EQ(videoHelperGetCurrentPosition(player), c.phase == Phase::Preparing ? 0.0f : 0.75f);
    }
}

// Three actions in three phases give nine combinations, and all of them are listed.
INSTANTIATE_TEST_SUITE_P(Actions, TeardownDuringFullscreen, testing::Values(
    TeardownCase{Action::Unload, Phase::Preparing},
    TeardownCase{Action::Unload, Phase::Showing},
    TeardownCase{Action::Unload, Phase::ReportPending},
    TeardownCase{Action::Destroy, Phase::Preparing},
    TeardownCase{Action::Destroy, Phase::Showing},
    TeardownCase{Action::Destroy, Phase::ReportPending},
    TeardownCase{Action::OnPause, Phase::Preparing},
    TeardownCase{Action::OnPause, Phase::Showing},
    TeardownCase{Action::OnPause, Phase::ReportPending}));

}  // namespace
