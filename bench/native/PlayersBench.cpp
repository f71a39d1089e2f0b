// (c) 1, 2, 4 and 8 players playing a 720p clip at once in real time, with
// the main thread updating every player at 60 Hz: the share of frames handed
// over on time and dropped, and CPU per player.

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>
#include <vector>

#include "bench/native/BenchSupport.h"
#include "native/video_player/HandleAccess.h"
#include "native/video_player/VideoPlayerHelper.h"
#include "platform/gl/EglContext.h"
#include "platform/media/MainQueue.h"
#include "platform/media/MediaClock.h"

namespace {

gl::EglContext& Context() {
    static gl::EglContext context;
    return context;
}

void BM_PlayersInRealTime(benchmark::State& state) {
    Context().MakeCurrent();
    const int count = static_cast<int>(state.range(0));
    double onTime = 0, dropped = 0, cpuPerPlayer = 0, uploaded = 0;
    for (auto _ : state) {
        std::vector<void*> players;
        // All players are loaded before the CPU and wall clocks are read, so loading does not
        // count towards CPU per player.
        for (int i = 0; i < count; ++i) players.push_back(bench::LoadReadyPlayer(bench::Clip("testsrc_1280x720.mp4")));
        double cpuBefore = bench::ProcessCpuSeconds();
        double wallBefore = media::MonotonicSeconds();
        for (void* player : players) videoHelperPlay(player, 0, -1.0f);
        auto next = std::chrono::steady_clock::now();
        bool anyPlaying = true;
        while (anyPlaying) {
            anyPlaying = false;
            mainQueueDrain();
            // The update stands to the left of the || on purpose: the other way round, evaluation
            // would stop at the first playing player and the rest would miss their update.
            for (void* player : players) anyPlaying = (videoHelperUpdateVideoData(player) == 3) || anyPlaying;
            // About a sixtieth of a second. Advancing a fixed deadline rather than sleeping for a
            // fixed time keeps update work from stretching the interval; after a late turn the
            // sleep returns at once until the loop has caught up.
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
        }
        double wall = media::MonotonicSeconds() - wallBefore;
        // Share of one core per player: 8 CPU seconds over 10 seconds of wall time with 4 players
        // give 0.2. The CPU time is that of the whole process, this loop included.
        cpuPerPlayer = (bench::ProcessCpuSeconds() - cpuBefore) / wall / count;
        double handed = 0, lost = 0, shown = 0;
        for (void* player : players) {
            // Counters have to be read before the destroy below, which invalidates the handle.
            auto counters = native::PlayerOfHandle(player)->counters();
            handed += static_cast<double>(counters.framesHandedOver);
            lost += static_cast<double>(counters.framesDropped);
            shown += static_cast<double>(counters.framesUploaded);
            videoHelperDestroy(player);
        }
        mainQueueDrain();
        // With 290 frames handed over and 10 dropped, on_time is 0.967 and dropped 0.033. Uploaded
        // frames are divided by the same total.
        onTime = handed / (handed + lost);
        dropped = lost / (handed + lost);
        uploaded = shown / (handed + lost);
    }
    state.counters["on_time"] = onTime;
    state.counters["dropped"] = dropped;
    state.counters["uploaded"] = uploaded;
    state.counters["cpu_per_player"] = cpuPerPlayer;
}

}  // namespace

BENCHMARK(BM_PlayersInRealTime)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
