// (e) Seeks, starts and many players on the media people have, in real time
// with the main thread updating at 60 Hz as the engine does:
//   - a seek into a 1080p60 clip with one key frame: the time until the
//     target's picture reaches the texture, and the main thread's longest
//     call while the seek decodes (goal: 2 ms or less);
//   - the start of playback: the time to the first picture, and the frames
//     dropped before it and in the first second (goal: frame 0, none);
//   - eight 1080p30 players at once: the frames handed over on time and
//     dropped.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/native/BenchSupport.h"
#include "native/video_player/HandleAccess.h"
#include "native/video_player/VideoPlayerHelper.h"
#include "platform/gl/EglContext.h"
#include "platform/media/MainQueue.h"
#include "platform/media/MediaClock.h"

namespace {

using Clock = std::chrono::steady_clock;

gl::EglContext& Context() {
    static gl::EglContext context;
    return context;
}

double Milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

// The engine's frame loop: every 16.7 ms it drains the main queue and
// updates each player, until `done` holds after a frame. Returns the longest
// single call.
template <typename Done>
double RunEngineFrames(const std::vector<void*>& players, Done done) {
    double worst = 0;
    auto next = Clock::now();
    auto timed = [&worst](auto call) {
        auto start = Clock::now();
        call();
        worst = std::max(worst, Milliseconds(Clock::now() - start));
    };
    for (;;) {
        timed([] { mainQueueDrain(); });
        for (void* player : players) {
            timed([player] { videoHelperUpdateVideoData(player); });
            timed([player] { videoHelperGetCurrentPosition(player); });
        }
        if (done()) return worst;
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
    }
}

native::VideoPlayerHelper::Counters CountersOf(void* player) {
    return native::PlayerOfHandle(player)->counters();
}

void BM_SeekToTheTargetPicture(benchmark::State& state) {
    Context().MakeCurrent();
    const float target = static_cast<float>(state.range(0)) / 10.0f;
    double latency = 0, worstWait = 0, position = 0;
    for (auto _ : state) {
        void* player = bench::LoadReadyPlayer(bench::Clip("onekey_1920x1080p60.mp4"));
        videoHelperPlay(player, 0, -1.0f);
        RunEngineFrames({player}, [&] { return CountersOf(player).framesUploaded >= 5; });
        const auto start = Clock::now();
        videoHelperSeekTo(player, target);
        const double seekCall = Milliseconds(Clock::now() - start);
        // Every tick after the seek call applies it first: the first frame
        // handed over from then on is the target's, and the next upload
        // puts it (or one after it) on the texture.
        const uint64_t handed = CountersOf(player).framesHandedOver;
        std::optional<uint64_t> uploadsAtHandOver;
        const double worstCall = RunEngineFrames({player}, [&] {
            auto counters = CountersOf(player);
            if (uploadsAtHandOver) return counters.framesUploaded > *uploadsAtHandOver;
            if (counters.framesHandedOver > handed) uploadsAtHandOver = counters.framesUploaded;
            return false;
        });
        latency = Milliseconds(Clock::now() - start);
        worstWait = std::max(seekCall, worstCall);
        position = videoHelperGetCurrentPosition(player);
        videoHelperDestroy(player);
        mainQueueDrain();
    }
    state.counters["to_target_picture_ms"] = latency;
    state.counters["main_thread_worst_call_ms"] = worstWait;
    state.counters["position_at_picture_s"] = position;
}

void BM_FirstPictureAfterPlay(benchmark::State& state, const char* clip) {
    Context().MakeCurrent();
    double toFirst = 0, droppedBefore = 0, droppedFirstSecond = 0;
    for (auto _ : state) {
        void* player = bench::LoadReadyPlayer(bench::Clip(clip));
        const auto start = Clock::now();
        videoHelperPlay(player, 0, -1.0f);
        RunEngineFrames({player}, [&] { return CountersOf(player).framesUploaded > 0; });
        toFirst = Milliseconds(Clock::now() - start);
        droppedBefore = static_cast<double>(CountersOf(player).framesDropped);
        RunEngineFrames({player}, [&] { return Clock::now() - start > std::chrono::seconds(1); });
        droppedFirstSecond = static_cast<double>(CountersOf(player).framesDropped);
        videoHelperDestroy(player);
        mainQueueDrain();
    }
    state.counters["to_first_picture_ms"] = toFirst;
    state.counters["dropped_before_first_picture"] = droppedBefore;
    state.counters["dropped_in_first_second"] = droppedFirstSecond;
}

void BM_Eight1080p30Players(benchmark::State& state) {
    Context().MakeCurrent();
    constexpr int kPlayers = 8;
    double onTime = 0, dropped = 0, cpu = 0;
    for (auto _ : state) {
        std::vector<void*> players;
        for (int i = 0; i < kPlayers; ++i) players.push_back(bench::LoadReadyPlayer(bench::Clip("testsrc_1920x1080.mp4")));
        const double cpuBefore = bench::ProcessCpuSeconds();
        const auto start = Clock::now();
        for (void* player : players) videoHelperPlay(player, 0, -1.0f);
        RunEngineFrames(players, [&] {
            return std::none_of(players.begin(), players.end(),
                                [](void* player) { return videoHelperGetStatus(player) == 3; });
        });
        cpu = (bench::ProcessCpuSeconds() - cpuBefore) / std::chrono::duration<double>(Clock::now() - start).count();
        double handed = 0, lost = 0;
        for (void* player : players) {
            handed += static_cast<double>(CountersOf(player).framesHandedOver);
            lost += static_cast<double>(CountersOf(player).framesDropped);
            videoHelperDestroy(player);
        }
        mainQueueDrain();
        onTime = handed / (handed + lost);
        dropped = lost / (handed + lost);
    }
    state.counters["on_time"] = onTime;
    state.counters["dropped"] = dropped;
    state.counters["cpu_cores"] = cpu;
}

}  // namespace

BENCHMARK(BM_SeekToTheTargetPicture)->Arg(10)->Arg(30)->Arg(55)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_FirstPictureAfterPlay, 1080p60, "onekey_1920x1080p60.mp4")->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_FirstPictureAfterPlay, 1080p30, "testsrc_1920x1080.mp4")->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Eight1080p30Players)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
