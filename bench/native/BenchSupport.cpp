/*
 * Gives the player benchmarks their clip paths, a player that has been loaded, and the process's
 * memory and CPU figures. Loading is asynchronous, so the calling thread has to act as the main
 * thread and drain its queue while it polls the status. The two process figures are plain
 * snapshots; callers subtract an earlier one from a later one.
 */
#include "bench/native/BenchSupport.h"

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "native/video_player/VideoPlayerHelper.h"
#include "platform/media/MainQueue.h"

namespace bench {

std::string Clip(const std::string& name) { return std::string(ARV_BENCH_MEDIA_DIR) + "/" + name; }

void* LoadReadyPlayer(const std::string& file, double deadlineSeconds) {
    void* player = videoHelperCreate();
    if (player == nullptr || videoHelperLoad(player, file.c_str(), 0, 0, 0.0f) == 0) return player;
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(deadlineSeconds);
    while (videoHelperGetStatus(player) == 5 && std::chrono::steady_clock::now() < until) {
        // The load's report arrives through this queue, so without draining it the status would
        // not move on.
        mainQueueDrain();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return player;
}

long ResidentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    // The file counts in pages and its second number is the resident set. With 4096-byte pages,
    // 2560 pages give 2560 * 4 = 10240 kilobytes.
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace bench
