#include "app/arviewer/RunClock.h"

#include <algorithm>

#include "platform/media/MediaClock.h"

namespace arviewer {

RunClock::RunClock() : frame_(std::make_shared<Frame>()) {
    frame_->began = std::chrono::steady_clock::now();
    media::SetMediaClockSource([frame = frame_] {
        std::lock_guard<std::mutex> lock(frame->mutex);
        const double inFrame = std::chrono::duration<double>(std::chrono::steady_clock::now() - frame->began).count();
        return frame->time + std::clamp(inFrame, 0.0, frame->step);
    });
}

RunClock::~RunClock() { media::SetMediaClockSource({}); }

void RunClock::BeginFrame(double time, double step) {
    std::lock_guard<std::mutex> lock(frame_->mutex);
    frame_->time = time;
    frame_->step = step;
    frame_->began = std::chrono::steady_clock::now();
}

}  // namespace arviewer
