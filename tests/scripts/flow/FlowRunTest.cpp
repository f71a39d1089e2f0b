// The app runner on a scene with the scene root: a session through the
// splash, the information text, its button, the camera view and the back
// input until the app quits; and a session whose kit fails to start, which
// shows only the error box and quits on its button.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "scripts/flow/InitErrorScreen.h"

namespace {

namespace fs = std::filesystem;

// Starts the app runner as a child process and judges it by its exit status and by the files it
// leaves in the output folder. Run must come first in a test: it loads trace.jsonl into trace_ and
// log.txt into log_, and the query helpers read those members. Flow states are compared as plain
// numbers, 0 for the splash, 1 for the information text and 3 for the camera view.
struct TraceLine {
    double time;
    int flow;
};

// Keeps spaces and shell characters literal in the command; the text must not hold a single quote
// itself.
std::string Quoted(const std::string& s) { return "'" + s + "'"; }

class FlowRunTest : public ::testing::Test {
protected:
    // Runs the runner on the flow scene with a session from the data folder.
    void Run(const std::string& session) {
        out_ = fs::current_path() / "flow_runs" / session;
        // Output of an earlier run has to go first, or a stale trace could be read as this run's
        // result.
        fs::remove_all(out_);
        const std::string data = ARV_FLOW_TEST_DATA;
        const std::string command = Quoted(ARV_FLOW_VIEWER) + " --scene " + Quoted(data + "/flow_scene.json") +
                                    " --session " + Quoted(data + "/" + session + ".json") + " --out " +
                                    Quoted(out_.string()) + " --resources " + Quoted(ARV_RESOURCE_DIR) + " > " +
                                    Quoted(out_.string() + ".console.txt") + " 2>&1";
        // The shell opens the console file beside out_ before the runner starts, so the parent
        // folder must exist by then.
        fs::create_directories(out_.parent_path());
        const int raw = std::system(command.c_str());
        // A failed ASSERT leaves Run but not the calling test; trace_ is still empty then, and the
        // test's own check for that stops it.
        ASSERT_TRUE(WIFEXITED(raw));
        ASSERT_EQ(WEXITSTATUS(raw), 0) << "see " << out_.string() << ".console.txt";
        std::ifstream in(out_ / "trace.jsonl");
        for (std::string line; std::getline(in, line);) {
            if (line.empty()) continue;
            const auto j = nlohmann::json::parse(line);
            trace_.push_back({j.at("time").get<double>(), j.at("flow").get<int>()});
        }
        std::ifstream logFile(out_ / "log.txt");
        for (std::string line; std::getline(logFile, line);) log_.push_back(line);
    }

    // The flow state in the first frame at or after `time`.
    int FlowAt(double time) const {
        for (const auto& t : trace_)
            if (t.time >= time - 1e-6) return t.flow;
        // No frame is that late; -1 equals none of the expected states, so the comparison fails.
        return -1;
    }
    double LastTime() const { return trace_.empty() ? -1 : trace_.back().time; }
    int LogLinesWith(const std::string& text) const {
        int n = 0;
        for (const auto& line : log_) n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
    // A missing file makes file_size throw, which also fails the test.
    bool Snapshot(const std::string& name) const { return fs::file_size(out_ / (name + ".png")) > 0; }

    fs::path out_;
    std::vector<TraceLine> trace_;
    std::vector<std::string> log_;
};

constexpr double kFrame = 1.0 / 30;

TEST_F(FlowRunTest, SplashInformationCameraViewAndBackUntilTheAppQuits) {
    Run("flow_session");
    ASSERT_FALSE(trace_.empty());
    EXPECT_EQ(FlowAt(0.0), 0);
    EXPECT_EQ(FlowAt(2.5), 0) << "back does nothing during the splash";
    EXPECT_EQ(FlowAt(4.0 - kFrame), 0);
    EXPECT_EQ(FlowAt(4.0), 1);
    EXPECT_EQ(FlowAt(5.0), 1);
    // The input may take up to two frames to show, so the new state is required by about 5.067 s.
    EXPECT_EQ(FlowAt(5.0 + 2 * kFrame), 3) << "the information screen's button shows the camera view";
    EXPECT_EQ(FlowAt(6.5 - kFrame), 3);
    EXPECT_EQ(FlowAt(6.5 + kFrame), 1) << "back from the camera view shows the information text";
    EXPECT_NEAR(LastTime(), 8.0, kFrame) << "back from the information text quits";
    EXPECT_EQ(trace_.back().flow, 1);

    EXPECT_EQ(LogLinesWith("menu stand-in: Init"), 1);
    EXPECT_EQ(LogLinesWith("menu stand-in: OnTap"), 0);
    EXPECT_EQ(LogLinesWith("ERROR"), 0);
    for (const char* name : {"splash", "info", "camera", "info_again"}) EXPECT_TRUE(Snapshot(name)) << name;
}

TEST_F(FlowRunTest, KitInitErrorShowsTheErrorBoxAndItsButtonQuits) {
    Run("init_error_session");
    ASSERT_FALSE(trace_.empty());
    EXPECT_EQ(LogLinesWith(scripts::InitErrorScreen::kLogPrefix + std::string("-3")), 1);
    EXPECT_GT(LastTime(), 2.0 + kFrame) << "a tap beside the button and the back input do not quit";
    // The range is about 2.517 to 2.55 s, which at 30 frames a second has room for a single frame.
    EXPECT_NEAR(LastTime(), 2.5 + kFrame, kFrame / 2) << "the button quits in the frame it is released";
    EXPECT_EQ(LogLinesWith("menu stand-in"), 0) << "the menu is not initialised before the splash ends";
    EXPECT_TRUE(Snapshot("error_box"));
}

}  // namespace
