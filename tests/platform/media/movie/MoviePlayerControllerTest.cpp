#include "platform/media/movie/MoviePlayerController.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/media/MainQueue.h"
#include "platform/media/MediaClock.h"
#include "platform/media/movie/NotificationCenter.h"

namespace {

using media::MoviePlayerController;
using media::Notification;
using media::NotificationCenter;

const std::string kMediaDir = MOVIE_TEST_MEDIA_DIR;
// Two seconds: red for the first, blue for the second. The space in the
// name is percent-encoded in its URL.
const std::string kColorsUrl = "file://" + kMediaDir + "/movie%20colors.mp4";
constexpr double kColorsSeconds = 2.0;

// A clock the test moves by hand.
struct DrivenClock {
    // Shared between this struct and each function made by AsClock, so moving it here moves the
    // player's time too. It is atomic because the player's timer works while the test thread
    // sleeps. It starts at 100 rather than 0, so a player that took the clock's reading for the
    // playback time would be caught.
    std::shared_ptr<std::atomic<double>> now = std::make_shared<std::atomic<double>>(100.0);
    // Captures the pointer by value, so the returned function stays valid even if it outlives this
    // struct.
    media::MovieClock AsClock() const {
        return [now = now] { return now->load(); };
    }
    // The load and the store are two separate steps, so only one thread may move the clock.
    void Advance(double seconds) { now->store(now->load() + seconds); }
};

struct Report {
    std::string name;
    int reason;  // -1 when the report carries none
    // Lets whole logs be compared with one expectation, which checks the order and the number of
    // reports as well as their contents.
    bool operator==(const Report&) const = default;
};

const Report kPlayable{media::MPMoviePlayerLoadStateDidChangeNotification, -1};
const Report kExit{media::MPMoviePlayerDidExitFullscreenNotification, -1};
Report Finished(int reason) { return {media::MPMoviePlayerPlaybackDidFinishNotification, reason}; }

// Watches one player's three reports on the default centre.
class ReportLog {
public:
    // Registers one handler under three names, with the player's address as the sender to match.
    // The address is never dereferenced here, so a log may outlive its player, and several tests
    // rely on that to show that a destroyed player stays silent.
    explicit ReportLog(const void* player) {
        for (const char* name :
             {media::MPMoviePlayerPlaybackDidFinishNotification,
              media::MPMoviePlayerLoadStateDidChangeNotification,
              media::MPMoviePlayerDidExitFullscreenNotification}) {
            NotificationCenter::Default().AddObserver(this, token_, name, player,
                                                      [this](const Notification& n) {
                // Load-state and full-screen reports have no finish reason, so the lookup yields
                // nothing and -1 is stored, matching kPlayable and kExit.
                reports.push_back({n.name, n.IntValue(
                    media::MPMoviePlayerPlaybackDidFinishReasonUserInfoKey).value_or(-1)});
            });
        }
    }
    // The handlers hold a pointer to this log, so all three registrations must go before its
    // memory does. Copying is disabled for the same reason.
    ~ReportLog() { NotificationCenter::Default().RemoveObserver(this); }
    ReportLog(const ReportLog&) = delete;
    ReportLog& operator=(const ReportLog&) = delete;

    std::vector<Report> reports;

private:
    std::shared_ptr<int> token_ = std::make_shared<int>(0);
};

// Drains the main queue as a host's frames would, until `done` or a timeout.
bool DrainUntil(const std::function<bool()>& done, double timeoutSeconds = 10.0) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    // Tasks run on the calling thread, and the condition is tested after each drain, so it sees
    // what that drain delivered. With a timeout of zero or less the loop is never entered and the
    // result is false.
    while (std::chrono::steady_clock::now() < deadline) {
        mainQueueDrain();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// Drains for a while to show that nothing more arrives.
void DrainFor(double seconds) {
    // The condition is never met, so this lasts the full time. It is real time, not the driven
    // clock's, which gives background work a chance to queue something unwanted.
    DrainUntil([] { return false; }, seconds);
}

// Test names from a case's description.
std::string NameOf(const char* what) {
    // Parameterised test names may hold only letters, digits and underscores, so "missing file"
    // becomes "missing_file". Descriptions within a suite must still differ after this
    // replacement.
    std::string name = what;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

class MoviePlayerTest : public ::testing::Test {
protected:
    // The queue is shared by the whole process, so tasks left by an earlier test are run off
    // before this one starts.
    void SetUp() override { mainQueueDrain(); }
    void TearDown() override {
        // The log goes first, so whatever the player's destruction still sets off is not recorded.
        // The last drain keeps leftovers away from the next test.
        log.reset();
        player.reset();
        mainQueueDrain();
    }

    // A player of the colour movie on the driven clock, made playable.
    void PreparePlayable(bool autoplay) {
        Make(kColorsUrl, autoplay);
        player->PrepareToPlay();
        // The first report must be the playable one and must stand alone. Tests that start here
        // therefore count from one, and wait for a size of 2 when they expect a finish.
        ASSERT_TRUE(DrainUntil([&] { return !log->reports.empty(); }));
        ASSERT_EQ(log->reports, (std::vector<Report>{kPlayable})) << player->LastError();
    }

    void Make(const std::string& url, bool autoplay) {
        // Leaves the player configured but not prepared, with the log already listening. The clock
        // is not rewound, so a second player in the same test starts from wherever the clock
        // stands.
        player = MoviePlayerController::Create(clock.AsClock());
        log = std::make_unique<ReportLog>(player.get());
        player->SetShouldAutoplay(autoplay);
        player->SetContentURL(url);
    }

    DrivenClock clock;
    std::shared_ptr<MoviePlayerController> player;
    std::unique_ptr<ReportLog> log;
};

TEST_F(MoviePlayerTest, PreparingALocalFileMakesItPlayableAndAutoplayStartsIt) {
    PreparePlayable(true);
    // The load state is a set of bits, so only the playable bit is compared and others may be set.
    EXPECT_EQ(player->LoadState() & media::kMovieLoadStatePlayable, media::kMovieLoadStatePlayable);
    EXPECT_NEAR(player->Duration(), kColorsSeconds, 0.05);
    EXPECT_TRUE(player->IsPlaying());
    clock.Advance(0.75);
    // The clock went from 100 to 100.75. Both values are exact in binary, so the difference can be
    // compared without a tolerance.
    EXPECT_DOUBLE_EQ(player->CurrentPlaybackTime(), 0.75);
}

TEST_F(MoviePlayerTest, WithoutAutoplayAPlayableMovieWaitsAtItsStart) {
    PreparePlayable(false);
    EXPECT_FALSE(player->IsPlaying());
    clock.Advance(1.0);
    // The clock moved a full second, yet the position is still 0, because time counts only while
    // the movie plays.
    EXPECT_EQ(player->CurrentPlaybackTime(), 0.0);
}

struct FailureCase {
    const char* what;
    std::string url;
};

class MoviePlayerFailureTest : public MoviePlayerTest,
                               public ::testing::WithParamInterface<FailureCase> {};

TEST_P(MoviePlayerFailureTest, ContentThatCannotBeOpenedFinishesWithAnError) {
    Make(GetParam().url, true);
    auto started = std::chrono::steady_clock::now();
    player->PrepareToPlay();
    ASSERT_TRUE(DrainUntil([&] { return !log->reports.empty(); }));
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Comparing the whole log also rules out a playable report before the error and a second error
    // after it.
    EXPECT_EQ(log->reports, (std::vector<Report>{Finished(media::kMovieFinishPlaybackError)}));
    EXPECT_EQ(player->LoadState(), media::kMovieLoadStateUnknown);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FALSE(player->LastError().empty());
    EXPECT_LT(took, 5.0) << "a failure must be reported quickly";
    EXPECT_EQ(player->CurrentPicture(), std::nullopt);
}

// The network cases rely on nothing listening on that loopback port, so the connection is refused
// at once. The bare path names the same file that kColorsUrl reaches, yet it must fail, because
// content has to be given as a URL.
INSTANTIATE_TEST_SUITE_P(
    Cases, MoviePlayerFailureTest,
    ::testing::Values(FailureCase{"missing file", "file://" + kMediaDir + "/missing.mp4"},
                      FailureCase{"corrupt file", "file://" + kMediaDir + "/corrupt.mp4"},
                      FailureCase{"unreachable server", "http://127.0.0.1:9/movie.mp4"},
                      FailureCase{"disallowed protocol", "ftp://127.0.0.1:9/movie.mp4"},
                      FailureCase{"bare path", kMediaDir + "/movie colors.mp4"},
                      FailureCase{"no content", ""}),
    [](const auto& testInfo) { return NameOf(testInfo.param.what); });

// A local server that takes connections (the kernel completes them) and
// never answers.
class SilentServer {
public:
    // The address is zeroed, so the port is 0 and the kernel picks a free one, which getsockname
    // then reads back. If a step fails the URL stays empty, and each test asserts on that before
    // using the server. No accept is needed, since a listening socket completes connections by
    // itself.
    SilentServer() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        auto* generic = reinterpret_cast<sockaddr*>(&address);
        if (fd_ < 0 || bind(fd_, generic, length) != 0 || listen(fd_, 4) != 0 ||
            getsockname(fd_, generic, &length) != 0) {
            return;
        }
        // The port is stored in network byte order and must be converted before it is printed.
        url_ = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/movie.mp4";
    }
    ~SilentServer() {
        if (fd_ >= 0) close(fd_);
    }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    const std::string& Url() const { return url_; }

private:
    int fd_ = -1;
    std::string url_;
};

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST_F(MoviePlayerTest, AServerThatNeverAnswersFailsWithinTheTimeout) {
    SilentServer server;
    ASSERT_FALSE(server.Url().empty());
    Make(server.Url(), true);
    auto started = std::chrono::steady_clock::now();
    player->PrepareToPlay();
    // Waits longer than the 5 seconds allowed below, so a failure that comes late is still caught
    // and shown with its measured time.
    ASSERT_TRUE(DrainUntil([&] { return !log->reports.empty(); }, 10.0));
    EXPECT_EQ(log->reports, (std::vector<Report>{Finished(media::kMovieFinishPlaybackError)}));
    EXPECT_LT(SecondsSince(started), 5.0);
}

TEST_F(MoviePlayerTest, DestroyingAPlayerWaitingForAServerDoesNotWaitForTheTimeout) {
    SilentServer server;
    ASSERT_FALSE(server.Url().empty());
    Make(server.Url(), true);
    player->PrepareToPlay();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the request is out
    auto started = std::chrono::steady_clock::now();
    // The request is still waiting here. The last reference is dropped, and the destructor must
    // cut the wait short instead of sitting it out.
    player.reset();
    EXPECT_LT(SecondsSince(started), 1.0);
    // The log still listens for the old player's address, so a late error report would show up
    // here.
    DrainFor(0.2);
    EXPECT_TRUE(log->reports.empty());
}

TEST_F(MoviePlayerTest, PlaybackReachingTheEndFinishesWithReasonZero) {
    PreparePlayable(true);
    // The position is 1.5 of 2 seconds, so the end check must find nothing to report.
    clock.Advance(1.5);
    DrainFor(0.2);
    EXPECT_EQ(log->reports.size(), 1u) << "not at the end yet";

    // The clock is now 2.5 seconds past the start. The finish is reported, and the position stays
    // at the duration instead of reading 2.5.
    clock.Advance(1.0);
    ASSERT_TRUE(DrainUntil([&] { return log->reports.size() == 2; }));
    EXPECT_EQ(log->reports.back(), Finished(media::kMovieFinishPlaybackEnded));
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_NEAR(player->CurrentPlaybackTime(), kColorsSeconds, 0.05);
    DrainFor(0.2);
    EXPECT_EQ(log->reports.size(), 2u) << "the end is reported once";
}

// Creates the player without passing a clock, so it uses its own and real time has to pass. The
// log is declared after the player and is therefore destroyed before it.
TEST(MoviePlayerRealClockTest, PlaysToTheEndOnTheMonotonicClock) {
    auto player = MoviePlayerController::Create();
    ReportLog log(player.get());
    player->SetShouldAutoplay(true);
    player->SetContentURL("file://" + kMediaDir + "/short.mp4");
    auto started = std::chrono::steady_clock::now();
    player->PrepareToPlay();
    ASSERT_TRUE(DrainUntil([&] { return log.reports.size() == 2; }, 5.0));
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_EQ(log.reports, (std::vector<Report>{kPlayable, Finished(media::kMovieFinishPlaybackEnded)}));
    // The measurement starts before preparing, so it covers loading plus playing and cannot be
    // shorter than the movie.
    EXPECT_GE(took, player->Duration());
    EXPECT_LT(took, player->Duration() + 1.0);
}

// A host that drives the media clock (the app's runner) drives a movie made
// without a clock of its own: it plays, shows its pictures and ends on that
// clock, not on the wall's.
TEST(MoviePlayerMediaClockTest, APlayerWithoutItsOwnClockPlaysOnTheMediaClock) {
    DrivenClock host;
    media::SetMediaClockSource(host.AsClock());
    {
        auto player = MoviePlayerController::Create();
        ReportLog log(player.get());
        player->SetShouldAutoplay(true);
        player->SetContentURL(kColorsUrl);
        player->PrepareToPlay();
        ASSERT_TRUE(DrainUntil([&] { return !log.reports.empty(); }));
        DrainFor(0.2);
        EXPECT_DOUBLE_EQ(player->CurrentPlaybackTime(), 0.0) << "the wall's time does not move it";
        host.Advance(1.5);
        EXPECT_DOUBLE_EQ(player->CurrentPlaybackTime(), 1.5);
        auto picture = player->CurrentPicture();
        ASSERT_TRUE(picture.has_value());
        EXPECT_GT(picture->rgba[2], 200) << "blue, the second second's colour";
        host.Advance(1.0);
        EXPECT_TRUE(DrainUntil([&] { return log.reports.size() == 2; }));
        EXPECT_EQ(log.reports.back(), Finished(media::kMovieFinishPlaybackEnded));
    }
    media::SetMediaClockSource({});
}

TEST_F(MoviePlayerTest, SettingTheTimeBackBeforeTheEndCheckKeepsPlaying) {
    PreparePlayable(true);
    clock.Advance(3.0);
    // Wait, without draining, until the timer has queued its end check.
    for (int i = 0; i < 400 && media::PendingMainTasks() == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_GT(media::PendingMainTasks(), 0);
    // The queued check was made when the position was past the end. It must look at the position
    // again when it runs, find 0.5, and report nothing.
    player->SetCurrentPlaybackTime(0.5);
    DrainFor(0.2);
    EXPECT_EQ(log->reports.size(), 1u);
    EXPECT_TRUE(player->IsPlaying());
    // From 0.5 the position would reach 2.5, past the 2-second end, so this time the finish is
    // due.
    clock.Advance(2.0);
    ASSERT_TRUE(DrainUntil([&] { return log->reports.size() == 2; }));
    EXPECT_EQ(log->reports.back(), Finished(media::kMovieFinishPlaybackEnded));
}

TEST_F(MoviePlayerTest, DoneFinishesWithReasonTwoAndKeepsTheTime) {
    PreparePlayable(true);
    clock.Advance(1.25);
    player->UserPressDone();
    // Had playback gone on, the position would have passed the end and caused a second finish.
    // Instead it stays frozen at 1.25.
    clock.Advance(5.0);
    DrainFor(0.2);
    EXPECT_EQ(log->reports, (std::vector<Report>{kPlayable, Finished(media::kMovieFinishUserExited)}));
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_DOUBLE_EQ(player->CurrentPlaybackTime(), 1.25);
}

TEST_F(MoviePlayerTest, LeavingFullScreenIsReportedOnlyFromFullScreen) {
    PreparePlayable(true);
    // The player is not in full screen yet, so this must leave the log at its single playable
    // report.
    player->UserExitFullscreen();
    mainQueueDrain();
    EXPECT_EQ(log->reports.size(), 1u);

    player->SetFullscreen(true);
    EXPECT_TRUE(player->IsFullscreen());
    player->UserExitFullscreen();
    mainQueueDrain();
    EXPECT_EQ(log->reports.back(), kExit);
    EXPECT_FALSE(player->IsFullscreen());
    EXPECT_TRUE(player->IsPlaying()) << "leaving full screen does not end playback";
}

TEST_F(MoviePlayerTest, StopRewindsAndReportsTheEndOnlyWhenSomethingPlayed) {
    Make(kColorsUrl, true);
    player->Stop();  // never prepared
    DrainFor(0.1);
    EXPECT_TRUE(log->reports.empty());
    // The player and its log are dropped so that the second half starts with an empty log of its
    // own.
    player.reset();
    log.reset();

    PreparePlayable(true);
    clock.Advance(0.8);
    // Stopping at 0.8 seconds reports the same reason as reaching the end, but puts the position
    // back to 0.
    player->Stop();
    mainQueueDrain();
    EXPECT_EQ(log->reports.back(), Finished(media::kMovieFinishPlaybackEnded));
    EXPECT_EQ(player->CurrentPlaybackTime(), 0.0);
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(MoviePlayerTest, StopWhilePreparingDropsThePreparedResult) {
    Make(kColorsUrl, true);
    player->PrepareToPlay();
    // Nothing has been drained since preparing began, so the loading result cannot have been
    // delivered. Whenever it arrives during the half second below, it must not make the player
    // playable or start it.
    player->Stop();
    DrainFor(0.5);
    EXPECT_EQ(log->reports, (std::vector<Report>{Finished(media::kMovieFinishPlaybackEnded)}));
    EXPECT_EQ(player->LoadState(), media::kMovieLoadStateUnknown);
    EXPECT_FALSE(player->IsPlaying());
}

struct TimeCase {
    const char* what;
    double set;
    double advance;
    double expected;
};

class MoviePlayerTimeTest : public MoviePlayerTest,
                            public ::testing::WithParamInterface<TimeCase> {};

TEST_P(MoviePlayerTimeTest, CurrentTimeFollowsTheSetTimeAndTheClock) {
    const TimeCase& c = GetParam();
    PreparePlayable(true);
    // Moves away from 0 first, so that an ignored set can be told from one that went to the start.
    clock.Advance(0.3);
    player->SetCurrentPlaybackTime(c.set);
    clock.Advance(c.advance);
    EXPECT_NEAR(player->CurrentPlaybackTime(), c.expected, 0.05) << c.what;
}

// Worked through: 0.5 plus 0.25 gives 0.75, with the earlier 0.3 forgotten. A set of -3 is raised
// to 0 and 99 is lowered to 2. NaN leaves the 0.3 alone, and 1 plus 5 is held at 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, MoviePlayerTimeTest,
    ::testing::Values(TimeCase{"inside", 0.5, 0.25, 0.75},
                      TimeCase{"negative", -3.0, 0.0, 0.0},
                      TimeCase{"past the end", 99.0, 0.0, kColorsSeconds},
                      TimeCase{"not a number is ignored", std::nan(""), 0.0, 0.3},
                      TimeCase{"clock past the end", 1.0, 5.0, kColorsSeconds}),
    [](const auto& testInfo) { return NameOf(testInfo.param.what); });

TEST_F(MoviePlayerTest, TheTimeSetBeforePreparingIsWhereAutoplayStarts) {
    Make(kColorsUrl, true);
    player->SetCurrentPlaybackTime(1.5);
    player->PrepareToPlay();
    ASSERT_TRUE(DrainUntil([&] { return !log->reports.empty(); }));
    // The clock has not moved since autoplay began, so the position is exactly the one set before
    // preparing.
    EXPECT_DOUBLE_EQ(player->CurrentPlaybackTime(), 1.5);
}

struct PictureCase {
    const char* what;
    double seconds;
    int red, green, blue;
};

class MoviePlayerPictureTest : public MoviePlayerTest,
                               public ::testing::WithParamInterface<PictureCase> {};

TEST_P(MoviePlayerPictureTest, TheCurrentPictureIsTheFrameAtTheCurrentTime) {
    const PictureCase& c = GetParam();
    PreparePlayable(false);
    // The player is not playing, so the picture depends on this position alone.
    player->SetCurrentPlaybackTime(c.seconds);
    auto picture = player->CurrentPicture();
    ASSERT_TRUE(picture.has_value());
    ASSERT_EQ(picture->width, 64);
    ASSERT_EQ(picture->height, 48);
    ASSERT_EQ(picture->rgba.size(), 64u * 48u * 4u);
    // Byte offsets at 4 bytes a pixel: the middle is row 24, column 32, so (1536 + 32) * 4 = 6272,
    // and the last pixel starts at 12288 - 4 = 12284.
    const std::size_t corner = 0, middle = (24 * 64 + 32) * 4, last = picture->rgba.size() - 4;
    for (std::size_t at : {corner, middle, last}) {
        // Video compression shifts colours a little, hence the wide tolerance. Alpha is not part
        // of that and must be exactly opaque.
        EXPECT_NEAR(picture->rgba[at + 0], c.red, 40) << c.seconds;
        EXPECT_NEAR(picture->rgba[at + 1], c.green, 40) << c.seconds;
        EXPECT_NEAR(picture->rgba[at + 2], c.blue, 40) << c.seconds;
        EXPECT_EQ(picture->rgba[at + 3], 255);
    }
}

// The change of colour belongs to the later frame: 0.95 is still red and 1.0 is already blue. A
// position at the very end shows the last frame, not nothing.
INSTANTIATE_TEST_SUITE_P(Cases, MoviePlayerPictureTest,
                         ::testing::Values(PictureCase{"start", 0.0, 255, 0, 0},
                                           PictureCase{"between frames", 0.55, 255, 0, 0},
                                           PictureCase{"last red frame", 0.95, 255, 0, 0},
                                           PictureCase{"first blue frame", 1.0, 0, 0, 255},
                                           PictureCase{"blue", 1.5, 0, 0, 255},
                                           PictureCase{"end", 2.0, 0, 0, 255}),
                         [](const auto& testInfo) { return NameOf(testInfo.param.what); });

// The colour at the middle of the player's current picture.
std::array<int, 3> MiddleColour(MoviePlayerController& player) {
    auto picture = player.CurrentPicture();
    if (!picture || picture->width <= 0) return {-1, -1, -1};
    const std::size_t at = (static_cast<std::size_t>(picture->height / 2) * picture->width + picture->width / 2) * 4;
    return {picture->rgba[at], picture->rgba[at + 1], picture->rgba[at + 2]};
}

TEST_F(MoviePlayerTest, AMovieWhoseStampsStartLateCountsItsTimeFromItsFirstPicture) {
    Make("file://" + kMediaDir + "/late%20start.mp4", false);
    player->PrepareToPlay();
    ASSERT_TRUE(DrainUntil([&] { return !log->reports.empty(); }));
    ASSERT_EQ(log->reports, (std::vector<Report>{kPlayable})) << player->LastError();
    EXPECT_NEAR(player->Duration(), kColorsSeconds, 0.15);
    for (auto [seconds, red, blue] : {std::tuple{0.0, 255, 0}, {0.95, 255, 0}, {1.5, 0, 255}}) {
        player->SetCurrentPlaybackTime(seconds);
        auto colour = MiddleColour(*player);
        EXPECT_NEAR(colour[0], red, 40) << seconds;
        EXPECT_NEAR(colour[2], blue, 40) << seconds;
    }
}

TEST_F(MoviePlayerTest, AFifoNamedAsTheMovieFailsAtOnceWithoutBeingOpened) {
    const std::string fifo = kMediaDir + "/movie.fifo";
    unlink(fifo.c_str());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    Make("file://" + fifo, true);
    auto started = std::chrono::steady_clock::now();
    player->PrepareToPlay();
    // Opening a FIFO for reading waits for a writer, for ever.
    EXPECT_TRUE(DrainUntil([&] { return !log->reports.empty(); }, 5.0));
    EXPECT_EQ(log->reports, (std::vector<Report>{Finished(media::kMovieFinishPlaybackError)}));
    EXPECT_NE(player->LastError().find("not a regular file"), std::string::npos) << player->LastError();
    EXPECT_LT(SecondsSince(started), 2.0);
    unlink(fifo.c_str());
}

TEST_F(MoviePlayerTest, TheMovieViewLeadsBackToItsPlayer) {
    Make(kColorsUrl, true);
    EXPECT_EQ(player->View()->MoviePlayer(), player);
}

TEST_F(MoviePlayerTest, DestroyingAPreparingPlayerDeliversNothing) {
    // One URL would load and the other would fail, so both the success and the error path are
    // shown to stay silent once the player is gone.
    for (const std::string& url : {kColorsUrl, std::string("http://127.0.0.1:9/movie.mp4")}) {
        Make(url, true);
        player->PrepareToPlay();
        player.reset();
        DrainFor(0.3);
        EXPECT_TRUE(log->reports.empty()) << url;
        log.reset();
    }
}

TEST_F(MoviePlayerTest, DestroyingAPlayingPlayerStopsItsTimer) {
    PreparePlayable(true);
    // The position is past the end and nothing is drained, so an end check may already be queued
    // when the player is destroyed. That check must then do nothing.
    clock.Advance(10.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // let the timer see the end
    player.reset();
    DrainFor(0.2);
    EXPECT_EQ(log->reports, (std::vector<Report>{kPlayable}));
}

TEST(NotificationThreadTest, AReportPostedOnAWorkerIsDeliveredOnTheMainThread) {
    NotificationCenter center;
    auto token = std::make_shared<int>(0);
    int sender = 0;
    std::thread::id deliveredOn;
    center.AddObserver(&token, token, "n", &sender,
                       [&](const Notification&) { deliveredOn = std::this_thread::get_id(); });
    // The join makes sure the report is posted before the drain. A default thread id matches no
    // running thread, so the comparison also fails if the handler was never called.
    std::thread worker([&] { center.Post({"n", &sender, {}}); });
    worker.join();
    mainQueueDrain();
    EXPECT_EQ(deliveredOn, std::this_thread::get_id());
}

}  // namespace
