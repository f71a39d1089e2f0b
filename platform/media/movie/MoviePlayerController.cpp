#include "platform/media/movie/MoviePlayerController.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "platform/media/MainQueue.h"
#include "platform/media/MediaClock.h"
#include "platform/media/movie/NotificationCenter.h"

namespace media {
namespace {

// Longest the timer sleeps between looks at the clock. It sleeps on the
// wall clock, which only says when to look again: a driven clock (a run's,
// or a test's) may go slower or jump, and is noticed within this time.
constexpr double kTimerPollSeconds = 0.05;

}  // namespace

MovieClock MediaMovieClock() {
    return [] { return CurrentMediaTime(); };
}

// Built in two steps, because the weak links to the player need an owning shared_ptr, which does
// not exist while the constructor runs. The player owns its view, so the link back must stay weak
// or neither would be freed.
std::shared_ptr<MoviePlayerController> MoviePlayerController::Create(MovieClock clock) {
    std::shared_ptr<MoviePlayerController> player(new MoviePlayerController(std::move(clock)));
    player->self_ = player;
    player->view_->player_ = player;
    return player;
}

MoviePlayerController::MoviePlayerController(MovieClock clock)
    : clock_(clock ? std::move(clock) : MediaMovieClock()), view_(std::make_shared<MovieView>()) {}

// Cancelling first makes a blocked open give up, which keeps the join short. Both threads must be
// joined before the members go: destroying a joinable std::thread ends the process, and the timer
// loop uses this object directly.
MoviePlayerController::~MoviePlayerController() {
    cancelPrepare_->store(true);
    if (worker_.joinable()) worker_.join();
    StopTimer();
}

void MoviePlayerController::SetContentURL(const std::string& url) {
    if (phase_ == Phase::Idle) url_ = url;
}

void MoviePlayerController::PrepareToPlay() {
    // This guard also means worker_ is assigned only once; assigning over a joinable thread would
    // end the process.
    if (phase_ != Phase::Idle) return;
    phase_ = Phase::Preparing;
    std::uint64_t generation = ++generation_;
    std::weak_ptr<MoviePlayerController> weak = self_;
    std::shared_ptr<const std::atomic<bool>> cancel = cancelPrepare_;
    // The worker holds no reference to the player, so the player is never
    // destroyed on it; the destructor waits for it instead.
    worker_ = std::thread([weak, generation, url = url_, cancel] {
        // OpenResult is move-only. Behind a shared pointer the lambda stays copyable, and
        // OnPrepared can still move the source out.
        auto result = std::make_shared<MovieSource::OpenResult>(MovieSource::Open(url, cancel));
        DispatchMain([weak, generation, result] {
            if (auto player = weak.lock()) player->OnPrepared(generation, *result);
        });
    });
}

void MoviePlayerController::OnPrepared(std::uint64_t generation, MovieSource::OpenResult& result) {
    // A prepare started as generation 1 and then stopped leaves generation_ at 2, so its late
    // result is dropped here.
    if (generation != generation_ || phase_ != Phase::Preparing) return;
    if (!result.source) {
        lastError_ = result.error;
        Finish(kMovieFinishPlaybackError);
        return;
    }
    source_ = std::move(result.source);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        duration_ = source_->Info().durationSeconds;
        // A time set before the duration was known is clamped now: 90 in a 60-second movie becomes
        // 60.
        anchorMediaSeconds_ = std::min(anchorMediaSeconds_, duration_);
    }
    phase_ = Phase::Playable;
    loadState_ = kMovieLoadStatePlayable;
    PostReport(MPMoviePlayerLoadStateDidChangeNotification);
    if (autoplay_) StartPlaying();
}

bool MoviePlayerController::IsPlaying() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return playing_;
}

double MoviePlayerController::Duration() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return duration_;
}

// The caller must hold mutex_. With anchors of 10 media seconds at clock 100, clock 103.5 gives
// 13.5, or 12 if the movie lasts 12 seconds. A clock reading before the anchor counts as no time
// passed.
double MoviePlayerController::TimeLocked() const {
    if (!playing_) return anchorMediaSeconds_;
    double elapsed = std::max(0.0, clock_() - anchorClockSeconds_);
    return std::min(anchorMediaSeconds_ + elapsed, duration_);
}

double MoviePlayerController::CurrentPlaybackTime() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return TimeLocked();
}

void MoviePlayerController::SetCurrentPlaybackTime(double seconds) {
    if (std::isnan(seconds)) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Before the duration is known the time is kept and clamped later.
        anchorMediaSeconds_ = std::max(seconds, 0.0);
        if (duration_ > 0.0) anchorMediaSeconds_ = std::min(anchorMediaSeconds_, duration_);
        // Both anchors change together; with the old clock anchor, a jump to 5 made 3 seconds into
        // playback would read as 8.
        anchorClockSeconds_ = clock_();
    }
    // The timer may be sleeping towards the old end, so it is woken to work out the remaining time
    // again.
    wake_.notify_all();
}

void MoviePlayerController::SetFullscreen(bool fullscreen) {
    if (fullscreen == fullscreen_) return;
    fullscreen_ = fullscreen;
    if (!fullscreen) PostReport(MPMoviePlayerDidExitFullscreenNotification);
}

void MoviePlayerController::Stop() {
    bool active = phase_ == Phase::Preparing || phase_ == Phase::Playable;
    if (phase_ == Phase::Preparing) {
        cancelPrepare_->store(true);
        ++generation_;  // a result still on its way is dropped
    }
    // Pausing stores the time reached in the anchor, so the reset to 0 has to come after it.
    PausePlaying();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        anchorMediaSeconds_ = 0.0;
    }
    if (active) Finish(kMovieFinishPlaybackEnded);
}

std::optional<MoviePicture> MoviePlayerController::CurrentPicture() {
    if (!source_) return std::nullopt;
    // The time is read and mutex_ released before decoding starts, so a slow decode does not hold
    // up the timer thread.
    return source_->PictureAt(CurrentPlaybackTime());
}

void MoviePlayerController::UserPressDone() {
    if (phase_ != Phase::Preparing && phase_ != Phase::Playable) return;
    if (phase_ == Phase::Preparing) {
        cancelPrepare_->store(true);
        ++generation_;
    }
    PausePlaying();
    Finish(kMovieFinishUserExited);
}

void MoviePlayerController::UserExitFullscreen() { SetFullscreen(false); }

void MoviePlayerController::StartPlaying() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (playing_) return;
        playing_ = true;
        // Anchoring at the start keeps the time spent preparing out of the media time.
        anchorClockSeconds_ = clock_();
    }
    StartTimer();
}

void MoviePlayerController::PausePlaying() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Must come before playing_ is cleared, since TimeLocked returns the old anchor once
        // playback is off.
        anchorMediaSeconds_ = TimeLocked();
        playing_ = false;
    }
    // Called with mutex_ released: the timer thread needs it to see the stop flag, so joining
    // under the lock would deadlock.
    StopTimer();
}

void MoviePlayerController::Finish(int reason) {
    phase_ = Phase::Finished;
    PostReport(MPMoviePlayerPlaybackDidFinishNotification, reason);
}

void MoviePlayerController::PostReport(const char* name, std::optional<int> reason) {
    Notification report;
    report.name = name;
    report.object = this;
    if (reason) report.userInfo[MPMoviePlayerPlaybackDidFinishReasonUserInfoKey] = *reason;
    NotificationCenter::Default().Post(std::move(report));
}

// Runs on the main queue when the timer has seen the end of the media.
void MoviePlayerController::CheckForEnd() {
    bool reachedEnd = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        endCheckQueued_ = false;
        // Checked again because the time may have been moved or playback paused while this call
        // sat in the queue.
        if (playing_ && TimeLocked() >= duration_) {
            reachedEnd = true;
            anchorMediaSeconds_ = duration_;
            playing_ = false;
        }
    }
    wake_.notify_all();
    if (!reachedEnd) return;  // the time was set back meanwhile
    StopTimer();
    Finish(kMovieFinishPlaybackEnded);
}

void MoviePlayerController::StartTimer() {
    StopTimer();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // StopTimer leaves this flag set, and a new loop that saw it would return at once.
        timerStop_ = false;
        endCheckQueued_ = false;
    }
    timer_ = std::thread([this] { TimerLoop(); });
}

void MoviePlayerController::StopTimer() {
    if (!timer_.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        timerStop_ = true;
    }
    wake_.notify_all();
    timer_.join();
}

// Sleeps until the media's end is due on the clock, then asks the main
// queue to finish. It holds no reference to the player: the player stops
// and joins it before it goes away.
void MoviePlayerController::TimerLoop() {
    std::weak_ptr<MoviePlayerController> weak = self_;
    std::unique_lock<std::mutex> lock(mutex_);
    while (!timerStop_) {
        // With a check already queued, the loop waits without a timeout instead of queueing
        // another on each pass.
        if (endCheckQueued_) {
            wake_.wait(lock);
            continue;
        }
        double remaining = duration_ - TimeLocked();
        if (remaining <= 0.0) {
            endCheckQueued_ = true;
            DispatchMain([weak] {
                if (auto player = weak.lock()) player->CheckForEnd();
            });
            continue;
        }
        wake_.wait_for(lock, std::chrono::duration<double>(std::min(remaining, kTimerPollSeconds)));
    }
}

// Walks the subviews from last to first and passes over movie views whose player is gone, so an
// older movie beneath can still be found.
std::shared_ptr<MoviePlayerController> FindMoviePlayerInKeyWindow() {
    auto window = Application::Shared().KeyWindow();
    if (!window) return nullptr;
    const auto& views = window->Subviews();
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        auto* movieView = dynamic_cast<const MovieView*>(it->get());
        if (!movieView) continue;
        if (auto player = movieView->MoviePlayer()) return player;
    }
    return nullptr;
}

}  // namespace media
