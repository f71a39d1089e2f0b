// The app runner on a scene with the scene root, the flow and the app's own
// options menu: a session through the splash, the information text, its
// button, the camera view and the back input until the app quits; and a
// session whose kit fails to start, which shows only the error box and
// quits on its button.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "scripts/flow/InitErrorScreen.h"
#include "tests/support/ArviewerRun.h"

namespace {

namespace fs = std::filesystem;

class FlowRunTest : public ::testing::Test {
protected:
    // Runs the runner on the flow scene with a session from the data folder.
    void Run(const std::string& session) {
        out_ = fs::current_path() / "flow_runs" / session;
        fs::remove_all(out_);
        fs::create_directories(out_.parent_path());
        const std::string data = ARV_FLOW_TEST_DATA;
        const int raw = arv_test::RunArviewer(ARV_VIEWER_BINARY, data + "/flow_scene.json",
                                              data + "/" + session + ".json", out_, ARV_RESOURCE_DIR);
        ASSERT_TRUE(WIFEXITED(raw));
        ASSERT_EQ(WEXITSTATUS(raw), 0) << "see " << out_.string() << ".txt";
        frames_ = arv_test::ReadJsonLines(out_ / "trace.jsonl");
        log_ = arv_test::ReadLines(out_ / "log.txt");
    }

    // The first frame at or after `time`.
    const nlohmann::json& At(double time) const {
        for (const auto& f : frames_)
            if (f["time"].get<double>() >= time - 1e-6) return f;
        return frames_.back();
    }
    int FlowAt(double time) const { return At(time)["flow"].get<int>(); }
    std::string FocusAt(double time) const { return At(time)["focusMode"].get<std::string>(); }
    double LastTime() const { return frames_.back()["time"].get<double>(); }
    bool AnyFrameFocuses(const std::string& mode) const {
        for (const auto& f : frames_)
            if (f["focusMode"] == mode) return true;
        return false;
    }
    int LogLinesWith(const std::string& text) const {
        int n = 0;
        for (const auto& line : log_) n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
    bool Snapshot(const std::string& name) const { return arv_test::ReadPng(out_ / (name + ".png")).width > 0; }

    fs::path out_;
    std::vector<nlohmann::json> frames_;
    std::vector<std::string> log_;
};

constexpr double kFrame = 1.0 / 30;

TEST_F(FlowRunTest, SplashInformationCameraViewAndBackUntilTheAppQuits) {
    Run("flow_session");
    ASSERT_FALSE(frames_.empty());
    EXPECT_EQ(FlowAt(0.0), 0);
    EXPECT_EQ(FlowAt(2.5), 0) << "back does nothing during the splash";
    EXPECT_EQ(FlowAt(4.0 - kFrame), 0);
    EXPECT_EQ(FlowAt(4.0), 1);
    EXPECT_EQ(FlowAt(5.0), 1);
    EXPECT_EQ(FlowAt(5.0 + 2 * kFrame), 3) << "the information screen's button shows the camera view";
    EXPECT_EQ(FlowAt(6.5 - kFrame), 3);
    EXPECT_EQ(FlowAt(6.5 + kFrame), 1) << "back from the camera view shows the information text";
    EXPECT_NEAR(LastTime(), 8.0, kFrame) << "back from the information text quits";
    EXPECT_EQ(frames_.back()["flow"], 1);

    // The menu is set up once the splash is over: it asks the kit, which
    // started long before, for continuous focus.
    EXPECT_EQ(FocusAt(4.0 - kFrame), "Fixed");
    EXPECT_EQ(FocusAt(4.0 + kFrame), "AutofocusContinuous");
    // No press of the session is a tap on the camera view: no focus run.
    EXPECT_FALSE(AnyFrameFocuses("AutofocusOnce"));
    EXPECT_EQ(LogLinesWith(" INFO  AutofocusContinuous"), 0);
    EXPECT_EQ(LogLinesWith("ERROR"), 0);
    for (const char* name : {"splash", "info", "camera", "info_again"}) EXPECT_TRUE(Snapshot(name)) << name;
}

TEST_F(FlowRunTest, KitInitErrorShowsTheErrorBoxAndItsButtonQuits) {
    Run("init_error_session");
    ASSERT_FALSE(frames_.empty());
    EXPECT_EQ(LogLinesWith(scripts::InitErrorScreen::kLogPrefix + std::string("-3")), 1);
    EXPECT_GT(LastTime(), 2.0 + kFrame) << "a tap beside the button and the back input do not quit";
    EXPECT_NEAR(LastTime(), 2.5 + kFrame, kFrame / 2) << "the button quits in the frame it is released";
    EXPECT_FALSE(AnyFrameFocuses("AutofocusContinuous")) << "the menu is not set up before the splash ends";
    EXPECT_FALSE(AnyFrameFocuses("AutofocusOnce"));
    EXPECT_TRUE(Snapshot("error_box"));
}

}  // namespace
