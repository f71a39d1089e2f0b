// (d) Resident memory over 200 load / play / unload cycles of one player.

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "bench/native/BenchSupport.h"
#include "native/video_player/VideoPlayerHelper.h"
#include "platform/gl/EglContext.h"
#include "platform/media/MainQueue.h"

namespace {

// Created on first use and kept until the process exits, so setting up GL is not part of the
// cycles.
gl::EglContext& Context() {
    static gl::EglContext context;
    return context;
}

// Loads, waits while the status is 5, plays through five updates about 10 ms apart, and unloads.
// The last drain runs what the unload left on the main queue, so nothing piles up into the next
// cycle.
void OneCycle(void* player, const std::string& clip) {
    videoHelperLoad(player, clip.c_str(), 0, 0, 0.0f);
    while (videoHelperGetStatus(player) == 5) {
        mainQueueDrain();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    videoHelperPlay(player, 0, -1.0f);
    for (int frame = 0; frame < 5; ++frame) {
        mainQueueDrain();
        videoHelperUpdateVideoData(player);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    videoHelperUnload(player);
    mainQueueDrain();
}

void BM_LoadPlayUnloadCycles(benchmark::State& state) {
    Context().MakeCurrent();
    const std::string clip = bench::Clip("small_av.mp4");
    for (auto _ : state) {
        void* player = videoHelperCreate();
        OneCycle(player, clip);  // warm-up: libraries and driver settle
        long start = bench::ResidentKilobytes();
        for (int cycle = 1; cycle <= 200; ++cycle) {
            OneCycle(player, clip);
            // Samples after 50, 100, 150 and 200 cycles show whether memory keeps climbing or
            // levels off.
            if (cycle % 50 == 0) state.counters["rss_kb_after_" + std::to_string(cycle)] = static_cast<double>(bench::ResidentKilobytes());
        }
        state.counters["rss_kb_start"] = static_cast<double>(start);
        // Taken while the player still exists, as the starting value was, so both ends compare the
        // same state.
        state.counters["rss_kb_growth"] = static_cast<double>(bench::ResidentKilobytes() - start);
        videoHelperDestroy(player);
        mainQueueDrain();
    }
}

}  // namespace

// One iteration already holds 200 cycles.
BENCHMARK(BM_LoadPlayUnloadCycles)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
