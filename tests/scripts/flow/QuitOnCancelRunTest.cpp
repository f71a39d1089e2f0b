// QuitOnCancel in a run of arviewer: the run ends with the frame in which
// the session presses the "Cancel" button, and another button does not end it.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

// Single quotes keep the shell from splitting a path that contains spaces; the string itself must
// hold no single quote.
std::string Quoted(const std::string& s) { return "'" + s + "'"; }

// The `time` of every line of a trace file.
std::vector<double> TraceTimes(const fs::path& file) {
    std::vector<double> times;
    // A file that cannot be opened yields no lines and so an empty result, which the caller's size
    // check turns into a failure.
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) times.push_back(nlohmann::json::parse(line).at("time").get<double>());
    return times;
}

TEST(QuitOnCancelRunTest, TheRunEndsInTheFrameTheCancelButtonGoesDown) {
    struct Case {
        const char* button;
        bool quits;
    };
    const fs::path dir = fs::current_path() / "quit_on_cancel_runs";
    // Clearing the folder first keeps a trace left by an earlier run from being read as this run's
    // result.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path scene = dir / "scene.json";
    std::ofstream(scene) << R"({ "objects": [ { "name": "Root", "components": [ { "type": "QuitOnCancel" } ] } ] })";

    constexpr double kPressAt = 0.5, kDuration = 1.0, kFrameRate = 30;
    for (const Case c : {Case{"Cancel", true}, Case{"Submit", false}}) {
        SCOPED_TRACE(c.button);
        const fs::path session = dir / (std::string(c.button) + ".json");
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the viewer reads the file.
        std::ofstream(session) << nlohmann::json{
            {"screen", {{"width", 320}, {"height", 480}, {"dpi", 160}, {"orientation", 1}}},
            {"frameRate", kFrameRate},
            {"duration", kDuration},
            {"events", {{{"at", kPressAt}, {"button", c.button}}}}};
        const fs::path out = dir / c.button;
        const std::string command = Quoted(ARV_VIEWER_BINARY) + " --scene " + Quoted(scene.string()) +
                                    " --session " + Quoted(session.string()) + " --out " + Quoted(out.string()) +
                                    " --resources " + Quoted(ARV_RESOURCE_DIR) + " >" +
                                    Quoted((dir / "stdout.txt").string()) + " 2>&1";
        // std::system returns a wait status, not an exit code, so a normal exit has to be
        // established before the code is extracted.
        const int raw = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(raw));
        ASSERT_EQ(WEXITSTATUS(raw), 0);

        const auto times = TraceTimes(out / "trace.jsonl");
        ASSERT_GE(times.size(), 2u);
        const double eps = 1e-6;
        if (c.quits) {
            // Together the two checks pin the end to one frame: the last one starts at or after
            // 0.5 s and the one before it starts earlier.
            EXPECT_GE(times.back(), kPressAt - eps) << "the run went on until the press";
            EXPECT_LT(times[times.size() - 2], kPressAt - eps) << "the run ended in the press's frame";
        } else {
            // The margin is one and a half frames: at 30 frames a second the limit is 0.95 s, so a
            // last frame at 29/30 s (0.967) passes and one at 28/30 s (0.933) fails.
            EXPECT_GE(times.back(), kDuration - 1.5 / kFrameRate) << "the run lasted its whole duration";
        }
    }
}

}  // namespace
