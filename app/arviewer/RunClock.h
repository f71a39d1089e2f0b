#pragma once
// The one clock of a run. Session times are engine seconds, and a busy
// machine makes frames fall behind the wall clock; the video frame threads,
// the audio sink and the movie player read the media clock, so the run
// hands the media layer its engine time. Then a busy machine slows the
// whole run evenly, and a session shows the same pictures at the same
// session times in every run.
//
// Within a frame the clock runs on with the wall from the frame's time, but
// it stops at the next frame's time until that frame begins: the players are
// never ahead of the frame that will show their picture. Running on within
// the frame (rather than stepping once per frame) keeps a player's own waits
// of a fraction of a frame, such as the first tick of its frame thread, as
// long in engine time on a busy machine as on an idle one.

#include <chrono>
#include <memory>
#include <mutex>

namespace arviewer {

class RunClock {
public:
    // Becomes the media clock, standing at 0 until the first frame begins.
    RunClock();
    // Gives the media clock back to the monotonic clock.
    ~RunClock();
    RunClock(const RunClock&) = delete;
    RunClock& operator=(const RunClock&) = delete;

    // Main thread, as the frame of engine time `time` and length `step`
    // begins.
    void BeginFrame(double time, double step);

private:
    struct Frame {
        std::mutex mutex;
        double time = 0;
        double step = 0;
        std::chrono::steady_clock::time_point began;
    };
    // Shared with the clock source, which a player's thread may still be
    // calling after this object is gone.
    std::shared_ptr<Frame> frame_;
};

}  // namespace arviewer
