/*
 * Fires repeating timers on the thread that calls Run, taking the one with the earliest next fire
 * each time. The loop's mutex guards the timer list and each timer's fire time and validity.
 * Scheduling and invalidating change these under the lock and then notify, so a waiting Run looks
 * again. A timer refers back to its loop, which must therefore outlive it.
 */
#include "platform/media/RunLoop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "platform/media/MediaClock.h"

namespace media {
namespace {

std::chrono::steady_clock::time_point AsTimePoint(double monotonicSeconds) {
    using namespace std::chrono;
    return steady_clock::time_point(
        duration_cast<steady_clock::duration>(duration<double>(monotonicSeconds)));
}

}  // namespace

void RunLoop::SkipMissedFires(RepeatingTimer& timer, double now) {
    if (now <= timer.nextFire_) return;
    // With an interval of 0.5, a next fire at 10.0 and now at 11.2, ceil(2.4) is 3 and the next
    // fire becomes 11.5, so the timer stays on its original grid.
    double missed = std::ceil((now - timer.nextFire_) / timer.interval_);
    timer.nextFire_ += missed * timer.interval_;
}

RepeatingTimer::RepeatingTimer(RunLoop& loop, double interval,
                               std::function<void(RepeatingTimer&)> fire)
    : loop_(loop), interval_(interval), fire_(std::move(fire)),
      nextFire_(MonotonicSeconds() + interval) {}

void RepeatingTimer::Invalidate() {
    {
        std::lock_guard<std::mutex> lock(loop_.mutex_);
        valid_ = false;
    }
    loop_.wake_.notify_all();
}

bool RepeatingTimer::IsValid() const {
    std::lock_guard<std::mutex> lock(loop_.mutex_);
    return valid_;
}

std::shared_ptr<RepeatingTimer> RunLoop::ScheduleRepeatingTimer(
    double intervalSeconds, std::function<void(RepeatingTimer&)> fire) {
    // The floor of 0.0001 seconds keeps a zero or negative interval from stalling the fire time
    // and from being a divisor in SkipMissedFires.
    std::shared_ptr<RepeatingTimer> timer(
        new RepeatingTimer(*this, std::max(intervalSeconds, 1e-4), std::move(fire)));
    {
        std::lock_guard<std::mutex> lock(mutex_);
        timers_.push_back(timer);
    }
    wake_.notify_all();
    return timer;
}

void RunLoop::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        std::erase_if(timers_, [](const auto& timer) { return !timer->valid_; });
        if (timers_.empty()) return;
        auto earliest = std::min_element(timers_.begin(), timers_.end(), [](const auto& a, const auto& b) {
            return a->nextFire_ < b->nextFire_;
        });
        // A shared pointer is kept instead of the iterator, because a callback may schedule timers
        // and so reallocate the list.
        std::shared_ptr<RepeatingTimer> timer = *earliest;
        double now = MonotonicSeconds();
        if (now < timer->nextFire_) {
            wake_.wait_until(lock, AsTimePoint(timer->nextFire_));
            continue;  // woken early, by time or by a change: look again
        }
        timer->nextFire_ += timer->interval_;
        // The callback runs unlocked, since invalidating its timer or scheduling another takes
        // this mutex.
        lock.unlock();
        timer->fire_(*timer);
        lock.lock();
        // Fires missed while the callback ran (or the thread was late) are
        // skipped, as the platform's timers do, instead of coming at once.
        SkipMissedFires(*timer, MonotonicSeconds());
    }
}

}  // namespace media
