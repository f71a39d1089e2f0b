/*
 * Reads media time from a replaceable source and falls back to the steady clock when none is set.
 */
#include "platform/media/MediaClock.h"

#include <chrono>
#include <mutex>
#include <utility>

namespace media {
namespace {

std::mutex& SourceMutex() {
    static std::mutex m;
    return m;
}

ClockSource& Source() {
    static ClockSource source;
    return source;
}

}  // namespace

double MonotonicSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double CurrentMediaTime() {
    // The source is copied under the lock but called after its release, so it may itself call
    // SetMediaClockSource.
    ClockSource source;
    {
        std::lock_guard<std::mutex> lock(SourceMutex());
        source = Source();
    }
    return source ? source() : MonotonicSeconds();
}

void SetMediaClockSource(ClockSource source) {
    std::lock_guard<std::mutex> lock(SourceMutex());
    Source() = std::move(source);
}

}  // namespace media
