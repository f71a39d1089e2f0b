#pragma once
// The one clock of a run. Session times are engine seconds, and a busy
// machine makes frames fall behind the wall clock; the video frame threads,
// the audio sink and the movie player read the media clock, so the run
// hands the media layer its engine time. Then a busy machine slows the
// whole run evenly, and a session shows the same pictures at the same
// session times in every run.
//
// The clock steps once per frame: right after a frame has run, it reads the
// time of the next one. So while the runner waits for the next frame's
// deadline, the players prepare the picture and the sound for the time at
// which that frame shows them, and they are never ahead of it. Within a
// frame nothing moves, as for the scripts, which also read one time per
// frame.

#include <atomic>
#include <memory>

namespace arviewer {

class RunClock {
public:
    // Becomes the media clock, at 0.
    RunClock();
    // Gives the media clock back to the monotonic clock.
    ~RunClock();
    RunClock(const RunClock&) = delete;
    RunClock& operator=(const RunClock&) = delete;

    // Main thread, after each frame: the engine time of the next frame.
    void Advance(double nextFrameTime);
    double Now() const;

private:
    // Shared with the clock source, which a player's thread may still be
    // calling after this object is gone.
    std::shared_ptr<std::atomic<double>> now_;
};

}  // namespace arviewer
