#include "platform/media/AudioPlayer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <ostream>
#include <thread>
#include <vector>

#include "platform/media/MainQueue.h"
#include "platform/media/MediaClock.h"
#include "tests/platform/media/SinkOutput.h"
#include "tests/platform/media/TestMedia.h"

namespace {

using namespace std::chrono_literals;

std::shared_ptr<media::PlayerItem> ItemFor(const std::string& file) {
    auto asset = media::Asset::Create(media::Url::FileUrl(testmedia::Path(file)));
    return media::PlayerItem::Create(asset);
}

// Drains the main queue until `done` holds or the deadline passes.
template <typename Predicate>
bool PumpUntil(Predicate done, std::chrono::milliseconds deadline = 10s) {
    // The steady clock keeps the deadline unaffected by changes to the system time.
    auto until = std::chrono::steady_clock::now() + deadline;
    while (!done()) {
        // The condition is tested ahead of the deadline, so a state reached during the last sleep
        // still counts as success.
        if (std::chrono::steady_clock::now() > until) return false;
        mainQueueDrain();
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// A copy of one status change. The values are optional because a prior report carries no new
// value.
struct Report {
    std::optional<int> newValue;
    std::optional<int> oldValue;
    bool prior;
};

struct StatusCase {
    const char* file;
    int settled;  // 1 ready to play, 2 failed
};

void PrintTo(const StatusCase& c, std::ostream* out) { *out << c.file; }

class StatusReports : public testing::TestWithParam<StatusCase> {};

TEST_P(StatusReports, InitialThenPriorThenNewOnTheMainQueue) {
    // Runs whatever earlier tests left queued, so that it cannot interfere with this one.
    mainQueueDrain();
    auto item = ItemFor(GetParam().file);
    std::vector<Report> reports;
    std::thread::id mainThread = std::this_thread::get_id();
    bool allOnMain = true;
    item->AddStatusObserver(media::kObserveNew | media::kObserveOld | media::kObserveInitial | media::kObservePrior,
                            [&](const media::StatusChange& change) {
                                allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
                                reports.push_back({change.newValue, change.oldValue, change.prior});
                            });
    ASSERT_EQ(reports.size(), 1u);  // the initial report, during registration
    EXPECT_EQ(reports[0].newValue, 0);
    media::AudioPlayer player(item);
    // Three reports are expected: the initial one, the prior one just ahead of the change, and the
    // change itself.
    ASSERT_TRUE(PumpUntil([&] { return reports.size() >= 3; }));
    EXPECT_TRUE(reports[1].prior);
    EXPECT_FALSE(reports[1].newValue.has_value());
    EXPECT_EQ(reports[2].newValue, GetParam().settled);
    EXPECT_EQ(reports[2].oldValue, 0);
    EXPECT_TRUE(allOnMain);
    if (GetParam().settled == 2) {
        EXPECT_FALSE(item->ErrorDescription().empty());
    }
}

// video_only.mp4 has no audio track, so for this player it ends as failed, just like the corrupt
// file.
INSTANTIATE_TEST_SUITE_P(Files, StatusReports, testing::Values(
    StatusCase{"av.mp4", 1}, StatusCase{"audio_only.m4a", 1}, StatusCase{"video_only.mp4", 2},
    StatusCase{"corrupt.mp4", 2}));

TEST(AudioPlayer, RemovedObserverHearsNothingMore) {
    mainQueueDrain();
    auto item = ItemFor("av.mp4");
    int calls = 0;
    int token = item->AddStatusObserver(media::kObserveNew, [&calls](const media::StatusChange&) { ++calls; });
    media::AudioPlayer player(item);
    // The queue has not been drained since the player was created, so even a report that is
    // already waiting must not reach the removed observer.
    item->RemoveStatusObserver(token);
    ASSERT_TRUE(PumpUntil([&] { return item->Status() == media::PlayerItemStatus::ReadyToPlay; }));
    mainQueueDrain();
    EXPECT_EQ(calls, 0);
}

TEST(AudioPlayer, OnTheMonotonicClockNeverRunsAhead) {
    auto item = ItemFor("av.mp4");
    media::AudioPlayer player(item);
    ASSERT_TRUE(PumpUntil([&] { return item->Status() == media::PlayerItemStatus::ReadyToPlay; }));
    double started = media::MonotonicSeconds();
    player.Play();
    std::this_thread::sleep_for(300ms);
    double played = player.CurrentTime();
    EXPECT_GT(played, 0.05);
    EXPECT_LE(played, media::MonotonicSeconds() - started);
}

TEST(AudioPlayer, DestroyedWhilePlayingEndsPromptly) {
    auto item = ItemFor("av.mp4");
    double before = 0;
    {
        media::AudioPlayer player(item);
        ASSERT_TRUE(PumpUntil([&] { return item->Status() == media::PlayerItemStatus::ReadyToPlay; }));
        player.Play();
        std::this_thread::sleep_for(50ms);
        // Taken as the last step of the block, so that the difference below measures little more
        // than the player's destructor.
        before = media::MonotonicSeconds();
    }
    EXPECT_LT(media::MonotonicSeconds() - before, 0.5);
    mainQueueDrain();
}

// ---- Against a clock driven by hand ----

using testmedia::ExpectRamp;
using testmedia::kOneSample;
using testmedia::kSampleRate;
using testmedia::SinkOutput;

class DrivenSink : public testing::Test {
protected:
    void SetUp() override {
        media::SetMediaClockSource([this] { return clock_.load(); });
    }
    void TearDown() override {
        player_.reset();
        media::SetMediaClockSource(nullptr);
        mainQueueDrain();
    }

    void Open(const char* file) {
        item_ = ItemFor(file);
        player_ = std::make_unique<media::AudioPlayer>(item_);
        output_.Attach(*player_);
        ASSERT_TRUE(PumpUntil([&] { return item_->Status() == media::PlayerItemStatus::ReadyToPlay; }));
    }
    void SetClock(double seconds) { clock_ = seconds; }
    int FirstAudioTrackId() const {
        return item_->GetAsset()->TracksWithMediaType(media::MediaType::Audio).at(0).trackId;
    }
    // Waits until the position reads `expected` (the sink may still be
    // decoding), checking that it never reads more.
    void ExpectPosition(double expected) {
        bool ahead = false;
        bool reached = PumpUntil([&] {
            double now = player_->CurrentTime();
            ahead = ahead || now > expected + kOneSample / 2;
            return std::fabs(now - expected) <= kOneSample / 2;
        }, 5s);
        EXPECT_TRUE(reached) << "position " << player_->CurrentTime() << ", expected " << expected;
        EXPECT_FALSE(ahead) << "ahead of the clock";
    }
    // Waits until everything consumed has reached the output.
    void ExpectOutputOf(double seconds) {
        size_t samples = static_cast<size_t>(std::llround(seconds * kSampleRate));
        EXPECT_TRUE(PumpUntil([&] { return output_.Count() >= samples; }, 5s)) << output_.Count();
        EXPECT_EQ(output_.Count(), samples);
    }
    std::atomic<double> clock_{100.0};
    std::shared_ptr<media::PlayerItem> item_;
    std::unique_ptr<media::AudioPlayer> player_;
    SinkOutput output_;
};

TEST_F(DrivenSink, PositionIsTheSampleCountOfTheClockWithoutDrift) {
    Open("av.mp4");
    player_->Play();
    EXPECT_EQ(player_->CurrentTime(), 0.0);
    // The runner's clock: steps of one 60 Hz frame.
    for (int frame = 1; frame <= 100; ++frame) {
        SetClock(100.0 + frame / 60.0);
        ExpectPosition(frame / 60.0);
        if (HasFailure()) return;
    }
    ExpectOutputOf(100 / 60.0);
    EXPECT_TRUE(player_->IsPlaying());
}

TEST_F(DrivenSink, PauseCountsOnlyWhatWasPlayedAndResumeGoesOnFromThere) {
    Open("ramp.mov");
    player_->Play();
    SetClock(100.3);
    ExpectPosition(0.3);
    SetClock(100.31);
    player_->Pause();
    ExpectPosition(0.31);
    SetClock(105.0);  // time passes while paused
    ExpectPosition(0.31);
    EXPECT_FALSE(player_->IsPlaying());
    player_->Play();
    SetClock(105.2);
    ExpectPosition(0.51);
    // Not a sample lost or repeated across the pause.
    ExpectOutputOf(0.51);
    auto runs = output_.Runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].start, 0.0);
    ExpectRamp(runs[0]);
}

struct SeekCase {
    const char* what;
    double playTo;  // seconds played before the seek
    double target;
    bool paused;    // the seek comes while paused
};

void PrintTo(const SeekCase& c, std::ostream* out) { *out << c.what; }

class SinkSeek : public DrivenSink, public testing::WithParamInterface<SeekCase> {};

TEST_P(SinkSeek, StartsAtTheTargetSample) {
    const SeekCase& c = GetParam();
    Open("ramp.mov");
    player_->Play();
    SetClock(100.0 + c.playTo);
    ExpectPosition(c.playTo);
    ExpectOutputOf(c.playTo);
    if (c.paused) player_->Pause();
    player_->SeekTo(c.target);
    EXPECT_EQ(player_->CurrentTime(), c.target);
    if (c.paused) player_->Play();
    SetClock(100.0 + c.playTo + 0.05);
    ExpectPosition(c.target + 0.05);
    ExpectOutputOf(c.playTo + 0.05);
    auto runs = output_.Runs();
    ASSERT_FALSE(runs.empty());
    const SinkOutput::Run& afterSeek = runs.back();
    EXPECT_NEAR(afterSeek.start, c.target, kOneSample / 2);
    EXPECT_EQ(afterSeek.samples.size(), static_cast<size_t>(std::llround(0.05 * kSampleRate)));
    ExpectRamp(afterSeek);
}

INSTANTIATE_TEST_SUITE_P(Targets, SinkSeek, testing::Values(
    SeekCase{"back while playing", 1.0, 0.3, false},
    SeekCase{"forward while playing", 0.2, 1.25, false},
    SeekCase{"into the same block", 0.5, 0.51, false},
    SeekCase{"back while paused", 1.5, 0.05, true}));

TEST_F(DrivenSink, PlaysToTheEndOfTheTrackAndStops) {
    Open("ramp.mov");
    player_->Play();
    SetClock(110.0);
    ASSERT_TRUE(PumpUntil([&] { return !player_->IsPlaying(); }, 5s));
    EXPECT_EQ(player_->CurrentTime(), 2.0);
    ExpectOutputOf(2.0);
    // A seek back plays again.
    player_->SeekTo(1.9);
    EXPECT_TRUE(player_->IsPlaying());
    SetClock(111.0);
    ASSERT_TRUE(PumpUntil([&] { return !player_->IsPlaying(); }, 5s));
    EXPECT_EQ(player_->CurrentTime(), 2.0);
}

TEST_F(DrivenSink, MixVolumeAppliesToItsTrackFromItsTime) {
    Open("ramp.mov");
    item_->SetAudioMix(media::AudioMix{FirstAudioTrackId(), 0.5f, 0.4});
    player_->Play();
    SetClock(100.6);
    ExpectPosition(0.6);
    ExpectOutputOf(0.6);
    auto runs = output_.Runs();
    ASSERT_EQ(runs.size(), 1u);
    ExpectRamp(runs[0], 0.5f, 0.4);
    EXPECT_NEAR(player_->LastPeak(), 0.25f, 0.01f);
}

TEST_F(DrivenSink, MixOfAnotherTrackLeavesTheVolume) {
    Open("ramp.mov");
    item_->SetAudioMix(media::AudioMix{FirstAudioTrackId() + 1, 0.0f, 0.0});
    player_->Play();
    SetClock(100.2);
    ExpectOutputOf(0.2);
    ExpectRamp(output_.Runs().at(0));
}

TEST_F(DrivenSink, PlaysTheFirstAudioTrackAtItsRateAndItsMixAppliesToIt) {
    Open("two_audio.mp4");
    auto tracks = item_->GetAsset()->TracksWithMediaType(media::MediaType::Audio);
    ASSERT_EQ(tracks.size(), 2u);
    player_->Play();
    SetClock(100.5);
    ExpectPosition(0.5);
    ExpectOutputOf(0.5);  // 44.1 kHz, the first track's rate
    // The soft tone of the first track, not the loud one (peaks near 0.8)
    // of the second.
    EXPECT_GT(player_->LastPeak(), 0.05f);
    EXPECT_LT(player_->LastPeak(), 0.3f);
    // Its mix silences it; a mix of the second track would not.
    item_->SetAudioMix(media::AudioMix{tracks[1].trackId, 0.0f, 0.0});
    SetClock(100.7);
    ExpectOutputOf(0.7);
    EXPECT_GT(player_->LastPeak(), 0.1f);
    item_->SetAudioMix(media::AudioMix{tracks[0].trackId, 0.0f, 0.0});
    SetClock(100.9);
    ExpectOutputOf(0.9);
    EXPECT_EQ(player_->LastPeak(), 0.0f);
}

}  // namespace
