/*
 * Plays clips through media::AudioPlayer and watches the status of the media::PlayerItem it is
 * built on. Creating the player is what moves the item from status 0 to ready or failed, and
 * observers hear of it through the main queue. The test thread therefore has to drain that queue
 * itself, which PumpUntil does while it waits for a condition. The playback tests run in real
 * time, so their limits allow for scheduling delays.
 */
#include "platform/media/AudioPlayer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <thread>
#include <vector>

#include "platform/media/MainQueue.h"
#include "platform/media/MediaClock.h"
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

TEST(AudioPlayer, PlaysInRealTimePausesAndSeeks) {
    auto item = ItemFor("av.mp4");
    media::AudioPlayer player(item);
    ASSERT_TRUE(PumpUntil([&] { return item->Status() == media::PlayerItemStatus::ReadyToPlay; }));
    double started = media::MonotonicSeconds();
    player.Play();
    std::this_thread::sleep_for(300ms);
    double played = player.CurrentTime();
    double elapsed = media::MonotonicSeconds() - started;
    // Paced by the clock: never ahead of real time by more than one block.
    EXPECT_GT(played, 0.05);
    EXPECT_LT(played, elapsed + 0.1);

    player.Pause();
    // Gives the position time to settle after the pause; the two readings that follow must then be
    // identical.
    std::this_thread::sleep_for(50ms);
    double paused = player.CurrentTime();
    std::this_thread::sleep_for(150ms);
    EXPECT_EQ(player.CurrentTime(), paused);
    EXPECT_FALSE(player.IsPlaying());

    player.SeekTo(1.5);
    EXPECT_EQ(player.CurrentTime(), 1.5);
    player.Play();
    // IsPlaying() turns false by itself at the end of the clip, and the position stays there, near
    // 2.0.
    ASSERT_TRUE(PumpUntil([&] { return !player.IsPlaying(); }, 5s));  // the rest is 0.5 s
    EXPECT_NEAR(player.CurrentTime(), 2.0, 0.1);
}

TEST(AudioPlayer, MixVolumeAppliesFromItsTime) {
    auto item = ItemFor("av.mp4");
    media::AudioPlayer player(item);
    ASSERT_TRUE(PumpUntil([&] { return item->Status() == media::PlayerItemStatus::ReadyToPlay; }));
    player.Play();
    // Waits until the sink has consumed blocks for a while after `from`.
    auto peakAfter = [&](double from) {
        // Playback has to move 0.1 s past the given time first, so that the peak read afterwards
        // comes from a block played under the new mix. EXPECT is used because the lambda returns a
        // value.
        EXPECT_TRUE(PumpUntil([&] { return player.CurrentTime() > from + 0.1; }, 5s));
        return player.LastPeak();
    };
    float full = peakAfter(0.0);
    ASSERT_GT(full, 0.05f);
    // The second value is the volume and the third the time in seconds from which it applies.
    item->SetAudioMix(media::AudioMix{2, 0.0f, 0.0});
    EXPECT_EQ(peakAfter(player.CurrentTime()), 0.0f);
    item->SetAudioMix(media::AudioMix{2, 0.5f, 0.0});
    // The tolerance scales with the measured peak: for a full peak of 0.2, anything from 0.08 to
    // 0.12 passes.
    EXPECT_NEAR(peakAfter(player.CurrentTime()), full / 2, full * 0.1);
    // A mix that starts later leaves the blocks before its time at full volume.
    item->SetAudioMix(media::AudioMix{2, 0.0f, 1.9});
    // Only about half a second has been played by now, well short of 1.9, so the silent mix must
    // not be heard yet.
    EXPECT_NEAR(peakAfter(player.CurrentTime()), full, full * 0.1);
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

}  // namespace
