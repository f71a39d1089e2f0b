// arviewer on a scene with the options menu, the tap control and one video
// plane: the double tap opens the menu, its full-screen switch turns on, a
// tap on the plane plays it full screen until the user ends playback, and
// the same tap runs the focus sequence.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/ArviewerRun.h"

namespace {

namespace fs = std::filesystem;

using arv_test::Picture;
using arv_test::ReadPng;

// The mean brightness of the rows [top, bottom), 0 to 255.
double MeanBrightness(const Picture& picture, int top, int bottom) {
    double sum = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const unsigned char* p = picture.Pixel(x, y);
            sum += (p[0] + p[1] + p[2]) / 3.0;
        }
    return sum / (static_cast<double>(bottom - top) * picture.width);
}

struct SessionRun {
    fs::path out;
    int status = -1;
    std::vector<nlohmann::json> frames;
    std::vector<std::string> log;

    std::vector<nlohmann::json> Between(double from, double to) const {
        return arv_test::FramesBetween(frames, from, to);
    }
    const nlohmann::json& At(double time) const {
        for (const auto& f : frames)
            if (f["time"].get<double>() >= time) return f;
        return frames.back();
    }
};

const SessionRun& TheRun() {
    static const SessionRun run = [] {
        SessionRun r;
        // Under ctest each test runs in its own process, side by side: each
        // run gets a folder of its own.
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        r.out = fs::current_path() / "options_session_runs" / name;
        fs::remove_all(r.out);
        fs::create_directories(r.out.parent_path());
        const std::string data = ARV_OPTIONS_TEST_DATA;
        r.status = arv_test::RunArviewer(ARV_VIEWER_BINARY, data + "/options_scene.json",
                                         data + "/options_session.json", r.out, ARV_RESOURCES);
        r.frames = arv_test::ReadJsonLines(r.out / "trace.jsonl");
        r.log = arv_test::ReadLines(r.out / "log.txt");
        return r;
    }();
    return run;
}

const nlohmann::json& Plane(const nlohmann::json& frame) { return frame["surfaces"][0]; }

TEST(OptionsSessionRun, RunsToTheEndWithoutErrors) {
    ASSERT_EQ(TheRun().status, 0);
    ASSERT_FALSE(TheRun().frames.empty());
    for (const auto& line : TheRun().log) EXPECT_EQ(line.find(" ERROR "), std::string::npos) << line;
}

TEST(OptionsSessionRun, DoubleTapOpensTheMenuAndTheFullScreenSwitchClosesIt) {
    ASSERT_FALSE(TheRun().frames.empty());
    EXPECT_EQ(TheRun().At(5.9)["flow"], 3) << "camera view after the information screen";
    EXPECT_EQ(TheRun().At(6.6)["flow"], 2) << "menu after the double tap";
    EXPECT_EQ(TheRun().At(7.2)["flow"], 3) << "camera view after the full-screen switch";

    const Picture menu = ReadPng(TheRun().out / "menu.png");
    const Picture camera = ReadPng(TheRun().out / "camera.png");
    ASSERT_EQ(menu.width, 1080);
    ASSERT_EQ(camera.height, 1920);
    // The title and the two switches cover the top of the screen, the close
    // button its bottom; the camera view is dark there.
    EXPECT_GT(MeanBrightness(menu, 0, 340), MeanBrightness(camera, 0, 340) + 20);
    EXPECT_GT(MeanBrightness(menu, 1790, 1870), MeanBrightness(camera, 1790, 1870) + 20);
}

TEST(OptionsSessionRun, InFullScreenModeATapOnThePlanePlaysItFullScreenUntilTheUserEndsIt) {
    ASSERT_FALSE(TheRun().frames.empty());
    EXPECT_EQ(Plane(TheRun().At(7.9))["icon"], "play");
    bool sawFullscreen = false;
    for (const auto& f : TheRun().Between(8.0, 10.5)) {
        if (Plane(f)["state"] != 7) continue;
        sawFullscreen = true;
        EXPECT_FALSE(f["kitEnabled"].get<bool>()) << "at " << f["time"];
    }
    EXPECT_TRUE(sawFullscreen);
    // The user ends playback: the kit comes back, the screen passes through
    // landscape left and returns to portrait, the plane shows its play icon.
    const auto& after = TheRun().At(10.7);
    EXPECT_TRUE(after["kitEnabled"].get<bool>());
    EXPECT_EQ(after["orientation"], 3);
    const auto& end = TheRun().frames.back();
    EXPECT_EQ(end["orientation"], 1);
    EXPECT_NE(Plane(end)["state"], 7);
    EXPECT_EQ(Plane(end)["icon"], "play");
}

TEST(OptionsSessionRun, TheSameTapRunsTheFocusSequence) {
    ASSERT_FALSE(TheRun().frames.empty());
    EXPECT_EQ(TheRun().At(7.9)["focusMode"], "AutofocusContinuous") << "since the kit started";
    // The single tap is reported once the double-tap window has passed on
    // the wall clock, so on a loaded machine it comes some frames later: the
    // sequence is looked for up to the end of the run, and timed from the
    // moment the tap was taken.
    const auto tapped = TheRun().Between(8.0, 1e9);
    std::vector<std::string> modes;
    std::vector<double> changedAt;
    for (const auto& f : tapped) {
        const std::string mode = f["focusMode"];
        if (modes.empty() || modes.back() != mode) {
            modes.push_back(mode);
            changedAt.push_back(f["time"].get<double>());
        }
    }
    ASSERT_EQ(modes, (std::vector<std::string>{"AutofocusContinuous", "AutofocusOnce", "AutofocusContinuous"}));
    EXPECT_NEAR(changedAt[2] - changedAt[1], 1.0, 0.05) << "continuous auto-focus a second after the single run";
    int focusLines = 0;
    for (const auto& line : TheRun().log) focusLines += line.ends_with(" INFO  AutofocusContinuous") ? 1 : 0;
    EXPECT_EQ(focusLines, 1);
}

}  // namespace
