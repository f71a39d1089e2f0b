#pragma once
// A run loop with repeating timers, run by the thread that calls Run().
//
// Run() returns once no valid timer is left. A timer may be invalidated from
// any thread; that wakes the loop at once instead of at the timer's next fire.

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace media {

class RunLoop;

class RepeatingTimer {
public:
    void Invalidate();
    bool IsValid() const;

private:
    friend class RunLoop;
    RepeatingTimer(RunLoop& loop, double interval, std::function<void(RepeatingTimer&)> fire);

    RunLoop& loop_;
    const double interval_;
    std::function<void(RepeatingTimer&)> fire_;
    double nextFire_;  // guarded by the loop's mutex
    bool valid_ = true;  // guarded by the loop's mutex
};

class RunLoop {
public:
    RunLoop() = default;
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    // A timer that first fires `intervalSeconds` from now, then every
    // interval; fires that fall behind are skipped, not bunched up.
    std::shared_ptr<RepeatingTimer> ScheduleRepeatingTimer(
        double intervalSeconds, std::function<void(RepeatingTimer&)> fire);

    // Fires due timers on the calling thread until none is valid.
    void Run();

private:
    friend class RepeatingTimer;
    static void SkipMissedFires(RepeatingTimer& timer, double now);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::shared_ptr<RepeatingTimer>> timers_;
};

}  // namespace media
