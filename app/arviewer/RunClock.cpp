#include "app/arviewer/RunClock.h"

#include "platform/media/MediaClock.h"

namespace arviewer {

RunClock::RunClock() : now_(std::make_shared<std::atomic<double>>(0.0)) {
    media::SetMediaClockSource([now = now_] { return now->load(); });
}

RunClock::~RunClock() { media::SetMediaClockSource({}); }

void RunClock::Advance(double nextFrameTime) { now_->store(nextFrameTime); }

double RunClock::Now() const { return now_->load(); }

}  // namespace arviewer
