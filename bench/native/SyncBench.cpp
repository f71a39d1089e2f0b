// (f) Sound against pictures over a minute of texture playback with 20
// pause/resume pairs: at every 60 Hz update, the sink's position minus the
// presentation time of the picture on the texture (read back from its
// colour code). Once on the monotonic clock (argument 0), once on a clock
// that a runner drives in steps of one 60 Hz frame (argument 1).

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

#include "bench/native/BenchSupport.h"
#include "native/video_player/HandleAccess.h"
#include "native/video_player/VideoPlayerHelper.h"
#include "native/video_player/VideoPlayerHelperObject.h"
#include "platform/gl/EglContext.h"
#include "platform/media/MainQueue.h"
#include "platform/media/MediaClock.h"

namespace {

constexpr double kClipFrameRate = 30;  // of sync_av.mp4
constexpr double kRunSeconds = 60;
constexpr int kPauses = 20;
constexpr double kFirstPause = 2.5, kPauseEvery = 2.9, kPauseLength = 0.4;

gl::EglContext& Context() {
    static gl::EglContext context;
    return context;
}

// The frame index modulo 256 that the clip's colour code gives at a texel.
int IndexAt(unsigned texture, int x, int y) {
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    unsigned char pixel[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    auto level = [](int value, int offset, int step) { return static_cast<int>(std::lround((value - offset) / double(step))); };
    return level(pixel[0], 16, 32) + 8 * level(pixel[1], 16, 32) + 64 * level(pixel[2], 32, 64);
}

// The presentation time of a frame known modulo 256, taken nearest to `near`.
double PictureTime(int indexModulo, double near) {
    double turns = std::round((near * kClipFrameRate - indexModulo) / 256);
    return (indexModulo + 256 * turns) / kClipFrameRate;
}

struct Spread {
    double sum = 0, low = std::numeric_limits<double>::max(), high = std::numeric_limits<double>::lowest();
    int count = 0;
    void Add(double value) {
        sum += value;
        low = std::min(low, value);
        high = std::max(high, value);
        ++count;
    }
    double Mean() const { return count > 0 ? sum / count : 0; }
};

void BM_SoundToPictureOffset(benchmark::State& state) {
    Context().MakeCurrent();
    const bool runnerClock = state.range(0) == 1;
    std::atomic<double> runnerNow{media::MonotonicSeconds()};
    if (runnerClock) media::SetMediaClockSource([&runnerNow] { return runnerNow.load(); });
    Spread all, firstTen, lastTen;
    int pausesDone = 0;
    for (auto _ : state) {
        void* player = bench::LoadReadyPlayer(bench::Clip("sync_av.mp4"));
        auto* helper = native::PlayerOfHandle(player);
        const int centreX = videoHelperGetVideoWidth(player) / 2, centreY = videoHelperGetVideoHeight(player) / 2;
        videoHelperPlay(player, 0, -1.0f);
        const double start = media::MonotonicSeconds();
        const double clockStart = runnerNow.load();
        auto next = std::chrono::steady_clock::now();
        bool paused = false;
        for (int frame = 1;; ++frame) {
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
            const double elapsed = media::MonotonicSeconds() - start;
            if (elapsed >= kRunSeconds) break;
            // One step per frame drawn: late frames make this clock run slow.
            runnerNow = clockStart + frame / 60.0;
            mainQueueDrain();
            const double pauseAt = kFirstPause + kPauseEvery * pausesDone;
            if (!paused && pausesDone < kPauses && elapsed >= pauseAt) {
                paused = videoHelperPause(player) == 1;
            } else if (paused && elapsed >= pauseAt + kPauseLength) {
                paused = videoHelperPlay(player, 0, -1.0f) != 1;
                ++pausesDone;
            }
            if (videoHelperUpdateVideoData(player) != 3 || helper->counters().framesUploaded == 0) continue;
            const double sound = helper->audioPlayer()->CurrentTime();
            const double offset = sound - PictureTime(IndexAt(helper->videoTextureName(), centreX, centreY), sound);
            all.Add(offset);
            if (elapsed < 10) firstTen.Add(offset);
            if (elapsed > kRunSeconds - 10) lastTen.Add(offset);
        }
        videoHelperDestroy(player);
        mainQueueDrain();
    }
    media::SetMediaClockSource(nullptr);
    state.counters["offset_mean_ms"] = all.Mean() * 1000;
    state.counters["offset_min_ms"] = all.low * 1000;
    state.counters["offset_max_ms"] = all.high * 1000;
    state.counters["drift_ms"] = (lastTen.Mean() - firstTen.Mean()) * 1000;
    state.counters["frame_period_ms"] = 1000 / kClipFrameRate;
    state.counters["pauses"] = pausesDone;
}

}  // namespace

BENCHMARK(BM_SoundToPictureOffset)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
