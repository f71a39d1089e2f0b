// One clock for a run: a session shows the same pictures at the same session
// times however busy the machine is. The same session runs twice, the second
// time while this test keeps every core busy, and the frame index on the
// plane must agree within two frames of the clip in every snapshot. Full
// screen, the movie starts once its file is open, which takes the time it
// takes on each machine; from there it plays on the run's clock too, so it
// moves on by the same number of frames between two snapshots.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/ArviewerProcess.h"
#include "tests/app/Snapshots.h"

namespace arviewertest {
namespace {

using nlohmann::json;

// The demo scene: close the information text, find the poster (its video
// plays by itself), pause and resume it with taps, then switch the menu's
// full-screen mode on and play it full screen.
constexpr const char* kSession = R"({
  "frameRate": 60, "duration": 13.5, "kit": {"startAt": 0.5},
  "events": [
    {"at": 4.3, "tap": [540, 1830]},
    {"at": 4.6, "target": "Poster", "status": 3},
    {"at": 5.6, "snapshot": "playing"},
    {"at": 6.0, "tap": [540, 960]},
    {"at": 7.2, "snapshot": "paused"},
    {"at": 7.5, "tap": [540, 960]},
    {"at": 8.8, "snapshot": "resumed"},
    {"at": 9.0, "doubleTap": [540, 960]},
    {"at": 9.8, "tap": [540, 293]},
    {"at": 10.5, "tap": [540, 960]},
    {"at": 12.0, "snapshot": "full-screen"},
    {"at": 12.9, "snapshot": "full-screen-later"},
    {"at": 13.0, "movie": "done"}
  ]})";

struct Snapshot {
    const char* name;
    double time;
    int state;  // the poster's state then
};
const std::vector<Snapshot> kSnapshots = {
    {"playing", 5.6, 3}, {"paused", 7.2, 1}, {"resumed", 8.8, 3},
    {"full-screen", 12.0, 7}, {"full-screen-later", 12.9, 7},
};
constexpr std::size_t kOnThePlane = 3;  // the first three
constexpr double kClipFrameRate = 25;

// Spinning threads, twice as many as the machine has cores, while it lives.
class BusyMachine {
public:
    BusyMachine() {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < 2 * cores; ++i)
            spinners_.emplace_back([this] {
                while (!stop_.load(std::memory_order_relaxed)) {
                }
            });
    }
    ~BusyMachine() {
        stop_ = true;
        for (auto& t : spinners_) t.join();
    }
    BusyMachine(const BusyMachine&) = delete;
    BusyMachine& operator=(const BusyMachine&) = delete;

private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> spinners_;
};

// What one run showed: per snapshot the frame index on the screen and the
// poster's position in the trace; and how long it took on the wall clock.
struct RunSeen {
    std::vector<std::optional<int>> indexes;
    std::vector<double> positions;
    std::vector<int> states;
    double wallSeconds = 0;
};

class BusyMachineRunTest : public ArviewerProcessTest {
protected:
    RunSeen RunOnce(const std::string& name) const {
        const fs::path out = dir_ / name;
        const auto begin = std::chrono::steady_clock::now();
        const auto o = Arviewer({"--scene", ARV_DEMO_SCENE, "--session", (dir_ / "session.json").string(), "--out",
                                 out.string(), "--resources", ARV_TEST_RESOURCES});
        RunSeen seen;
        seen.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        EXPECT_EQ(o.status, 0) << o.err;
        std::ifstream in(out / "trace.jsonl");
        std::vector<json> frames;
        for (std::string line; std::getline(in, line);) frames.push_back(json::parse(line));
        for (const auto& s : kSnapshots) {
            seen.indexes.push_back(FrameIndexShown(ReadPng(out / (std::string(s.name) + ".png"))));
            const json* at = nullptr;
            for (const auto& f : frames)
                if (!at && f["time"].get<double>() >= s.time - 1e-6) at = &f;
            const auto& plane = at ? (*at)["surfaces"][0] : json();
            seen.states.push_back(plane.contains("state") ? plane["state"].get<int>() : -1);
            seen.positions.push_back(plane.contains("position") && plane["position"].is_number()
                                         ? plane["position"].get<double>()
                                         : -1);
        }
        return seen;
    }
};

TEST_F(BusyMachineRunTest, ALoadedMachineShowsTheSamePicturesAtTheSameSessionTimes) {
    Write("session.json", kSession);
    const RunSeen calm = RunOnce("calm");
    RunSeen busy;
    {
        BusyMachine load;
        busy = RunOnce("busy");
    }
    std::printf("wall time of the run: %.1f s calm, %.1f s on the busy machine\n", calm.wallSeconds, busy.wallSeconds);
    for (std::size_t i = 0; i < kSnapshots.size(); ++i) {
        const auto& s = kSnapshots[i];
        SCOPED_TRACE(s.name);
        EXPECT_EQ(calm.states[i], s.state);
        EXPECT_EQ(busy.states[i], s.state);
        ASSERT_TRUE(calm.indexes[i].has_value()) << "no readable clip picture in the calm run";
        ASSERT_TRUE(busy.indexes[i].has_value()) << "no readable clip picture in the busy run";
        EXPECT_GT(*calm.indexes[i], 0);
        if (i < kOnThePlane) {
            EXPECT_NEAR(*busy.indexes[i], *calm.indexes[i], 2) << "frame index on the plane";
            EXPECT_NEAR(busy.positions[i], calm.positions[i], 0.08) << "the poster's position in the trace";
        }
    }
    const auto movieMoved = [](const RunSeen& run) { return *run.indexes[kOnThePlane + 1] - *run.indexes[kOnThePlane]; };
    EXPECT_NEAR(movieMoved(calm), (12.9 - 12.0) * kClipFrameRate, 2);
    EXPECT_NEAR(movieMoved(busy), movieMoved(calm), 2) << "frames the movie moved on between its two snapshots";
}

}  // namespace
}  // namespace arviewertest
