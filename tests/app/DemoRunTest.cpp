// The bundled demo, run the way a person runs it: arviewer with no
// arguments, in a fresh folder. The trace must show every step of the walk
// through the app at the time the session takes it, the snapshots must show
// what the user sees then (the clips' pictures where they play, at the
// places the trace gives, and no content of a lost target), and the closing
// summary must tell what ran.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <tuple>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/ArviewerProcess.h"
#include "tests/app/Snapshots.h"

namespace arviewertest {
namespace {

using nlohmann::json;

// A picture of something: many colours, and no single colour covering
// nearly all of it (a blank, cleared or one-colour frame fails).
bool ShowsSomething(const Png& png, std::string& why) {
    std::map<std::uint32_t, std::size_t> counts;
    for (auto p : png.rgba) ++counts[p];
    std::size_t most = 0;
    for (const auto& [colour, n] : counts) most = std::max(most, n);
    why = std::to_string(counts.size()) + " colours, the commonest on " +
          std::to_string(100 * most / std::max<std::size_t>(1, png.rgba.size())) + " % of the pixels";
    return counts.size() >= 16 && most * 100 < png.rgba.size() * 90;
}

// What one frame of the trace must show; unset members are not looked at.
// Planes and targets are named by their place in the scene: the poster's
// plane first, the flyer's second; targets Poster, Flyer, Postcard.
struct Step {
    double time = 0;
    const char* what = "";
    std::optional<int> flow = {};
    std::optional<int> orientation = {};
    std::optional<bool> kitEnabled = {};
    const char* focusMode = nullptr;
    std::optional<int> posterState = {};
    const char* posterIcon = nullptr;
    std::optional<int> flyerState = {};
    // "Poster", "Flyer", "Postcard": status and whether the content shows.
    std::vector<std::tuple<int, int, bool>> targets = {};
};

constexpr int kSplash = 0, kInfo = 1, kMenu = 2, kCamera = 3;
constexpr int kPortrait = 1, kLandscapeLeft = 3;

const std::vector<Step>& Walk() {
    static const std::vector<Step> steps = {
        {1.0, "splash; the camera settings' focus mode once the kit runs", kSplash, kPortrait, true, "AutofocusOnce", 4,
         "play", 4, {{0, 0, false}, {1, 0, false}, {2, 0, false}}},
        {4.8, "information text after four seconds; continuous focus once the menu knows the kit runs", kInfo,
         kPortrait, true, "AutofocusContinuous", 4},
        {6.2, "camera view, nothing found yet", kCamera, {}, {}, nullptr, 4, "play", {}, {{0, 0, false}}},
        {6.7, "poster detected: content shown, autoplay", kCamera, {}, {}, nullptr, 3, "none", 4, {{0, 2, true}}},
        {8.0, "poster tracked, still playing", kCamera, {}, {}, nullptr, 3, "none", {}, {{0, 3, true}}},
        {9.9, "a tap on the plane paused it and started the focus sequence", kCamera, {}, {}, "AutofocusOnce", 1,
         "play"},
        {10.9, "focus sequence over", kCamera, {}, {}, "AutofocusContinuous", 1},
        {11.6, "a second tap resumed it", kCamera, {}, {}, nullptr, 3, "none"},
        {12.8, "a double tap opened the menu and paused the video", kMenu, kPortrait, {}, nullptr, 1, "play"},
        {14.2, "the menu's information switch", kInfo, {}, {}, nullptr, 1},
        {15.5, "back to the camera view", kCamera, {}, {}, nullptr, 1},
        {17.0, "a tap resumed the video", kCamera, {}, {}, nullptr, 3},
        {18.0, "the menu again, the video paused", kMenu, {}, {}, nullptr, 1},
        {19.0, "the full-screen switch closed the menu", kCamera, {}, {}, nullptr, 1},
        {21.0, "a tap plays it full screen; the kit is off meanwhile", kCamera, {}, false, nullptr, 7},
        {23.3, "Done pressed: the kit is back, the screen turns through landscape", kCamera, kLandscapeLeft, true,
         nullptr, 4, "play"},
        {24.3, "and back to portrait", kCamera, kPortrait, true, nullptr, 4},
        {25.6, "the menu", kMenu},
        {26.6, "the full-screen switch again: off, menu closed", kCamera},
        {28.2, "a tap plays on the plane again", kCamera, {}, true, nullptr, 3, "none"},
        {29.0, "app paused: both players given up", kCamera, {}, {}, nullptr, 5, "busy", 5},
        {30.6, "app resumed: loaded again, not playing by itself", kCamera, {}, {}, nullptr, 4, "play", 4},
        {31.9, "a tap resumes it", kCamera, {}, {}, nullptr, 3},
        {33.0, "poster lost: hidden, still playing for two seconds", kCamera, {}, {}, nullptr, 3, {}, {},
         {{0, 0, false}}},
        {34.4, "and paused after them", kCamera, {}, {}, nullptr, 1},
        {35.6, "flyer tracked: shown, its plane does not play by itself", kCamera, {}, {}, nullptr, {}, nullptr, 4,
         {{1, 3, true}}},
        {37.6, "two seconds of gaze started the flyer's video", kCamera, {}, {}, nullptr, 1, nullptr, 3},
        {39.6, "postcard tracked: the spawned content shows on it", kCamera, {}, {}, nullptr, {}, nullptr, {},
         {{1, 0, false}, {2, 3, true}}},
        {41.2, "postcard lost: the content is gone; the flyer paused after its loss", kCamera, {}, {}, nullptr, {},
         nullptr, 1, {{2, 0, false}}},
        {42.6, "the menu", kMenu},
        {43.6, "the back input closed it", kCamera},
        {44.6, "the back input left the camera view", kInfo},
    };
    return steps;
}

class DemoRunTest : public ArviewerProcessTest {
protected:
    // arviewer without arguments, run in the test's own folder.
    Outcome RunDemo() const {
        const std::string command = "cd " + Quoted(dir_.string()) + " && " + Quoted(ARV_VIEWER_BINARY) + " >stdout.txt 2>stderr.txt";
        const int raw = std::system(command.c_str());
        Outcome o;
        o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        o.out = ReadFile(dir_ / "stdout.txt");
        o.err = ReadFile(dir_ / "stderr.txt");
        return o;
    }

    static void Check(const Step& s, const json& f) {
        SCOPED_TRACE(std::to_string(s.time) + " s: " + s.what + "\n frame: " + f.dump());
        if (s.flow) {
            EXPECT_EQ(f["flow"], *s.flow);
        }
        if (s.orientation) {
            EXPECT_EQ(f["orientation"], *s.orientation);
        }
        if (s.kitEnabled) {
            EXPECT_EQ(f["kitEnabled"], *s.kitEnabled);
        }
        if (s.focusMode) {
            EXPECT_EQ(f["focusMode"], s.focusMode);
        }
        ASSERT_EQ(f["surfaces"].size(), 2u);
        ASSERT_EQ(f["targets"].size(), 3u);
        if (s.posterState) {
            EXPECT_EQ(f["surfaces"][0]["state"], *s.posterState);
        }
        if (s.posterIcon) {
            EXPECT_EQ(f["surfaces"][0]["icon"], s.posterIcon);
        }
        if (s.flyerState) {
            EXPECT_EQ(f["surfaces"][1]["state"], *s.flyerState);
        }
        for (const auto& [index, status, shown] : s.targets) {
            EXPECT_EQ(f["targets"][index]["status"], status) << f["targets"][index]["name"];
            EXPECT_EQ(f["targets"][index]["shown"], shown) << f["targets"][index]["name"];
        }
    }
};

const json& FrameAt(const std::vector<json>& frames, double time) {
    for (const auto& f : frames)
        if (f["time"].get<double>() >= time - 1e-6) return f;
    return frames.back();
}

// The clips have 25 frames a second.
constexpr double kClipFrameRate = 25;

double Position(const json& frame, int plane) {
    const auto& position = frame["surfaces"][plane]["position"];
    return position.is_number() ? position.get<double>() : -1;
}

// Where a clip plays or is paused, its picture is the one of the plane's
// position in the trace at that frame; the playing poster's moves on between
// two snapshots, the paused one stays at the paused position, and the lost
// poster's plane is not drawn: the print below shows (its first frame).
void CheckClipPictures(const fs::path& out, const std::vector<json>& frames) {
    struct Shown {
        const char* snapshot;
        double time;
        int plane;
        int state;  // the plane's state in that frame
    };
    const std::vector<Shown> shown = {
        {"04-poster-playing", 8.0, 0, 3},
        {"05-poster-paused", 9.8, 0, 1},
        {"08-full-screen", 21.0, 0, 7},
        {"12-flyer-gaze", 38.0, 1, 3},
    };
    std::map<std::string, int> indexes;
    for (const auto& s : shown) {
        SCOPED_TRACE(s.snapshot);
        const json& frame = FrameAt(frames, s.time);
        ASSERT_EQ(frame["surfaces"][s.plane]["state"], s.state) << frame.dump();
        const Png png = ReadPng(out / (std::string(s.snapshot) + ".png"));
        const auto index = FrameIndexShown(png);
        ASSERT_TRUE(index.has_value()) << "no clip picture with a readable frame index";
        const double position = Position(frame, s.plane);
        ASSERT_GE(position, 0) << frame.dump();
        EXPECT_NEAR(*index, position * kClipFrameRate, 2.0) << "the picture is not the one at the position";
        indexes[s.snapshot] = *index;
    }
    EXPECT_GT(indexes["04-poster-playing"], 20) << "the poster has played since 6.5 s";
    EXPECT_GT(indexes["05-poster-paused"], indexes["04-poster-playing"] + 10);
    EXPECT_GT(indexes["12-flyer-gaze"], 10) << "the flyer has played for about a second";

    // Paused until the snapshot: the position does not move meanwhile.
    double pausedAt = -1;
    for (const auto& f : frames) {
        const double time = f["time"].get<double>();
        if (time < 8.0 || time > 9.8) continue;
        if (f["surfaces"][0]["state"] != 1) continue;
        if (pausedAt < 0) pausedAt = Position(f, 0);
        EXPECT_DOUBLE_EQ(Position(f, 0), pausedAt) << f.dump();
    }
    EXPECT_GT(pausedAt, 0) << "the tap at 9 s pauses the poster";

    // Lost at 32 s, still playing, but hidden: only the print's picture shows.
    const json& lost = FrameAt(frames, 32.5);
    EXPECT_EQ(lost["surfaces"][0]["state"], 3);
    EXPECT_GT(Position(lost, 0) * kClipFrameRate, 10);
    EXPECT_EQ(FrameIndexShown(ReadPng(out / "11-poster-lost.png")), 0);
}

// The postcard's badge (a disc of the demo pictures' yellow) shows while the
// postcard is tracked and is gone once it is lost.
void CheckSpawnedContent(const fs::path& out) {
    const auto badgePixels = [](const Png& png) {
        int n = 0;
        for (int y = 0; y < png.height; ++y)
            for (int x = 0; x < png.width; ++x) {
                const auto c = png.Rgb(x, y);
                n += std::abs(c[0] - 250) < 16 && std::abs(c[1] - 196) < 16 && std::abs(c[2] - 40) < 16;
            }
        return n;
    };
    EXPECT_GT(badgePixels(ReadPng(out / "13-postcard.png")), 5000);
    EXPECT_EQ(badgePixels(ReadPng(out / "14-postcard-lost.png")), 0);
}

TEST_F(DemoRunTest, TheDemoWalksThroughEveryBehaviourAndLeavesPicturesOfIt) {
    const auto o = RunDemo();
    ASSERT_EQ(o.status, 0) << o.err;
    const fs::path out = dir_ / "out";

    std::ifstream in(out / "trace.jsonl");
    std::vector<json> frames;
    for (std::string line; std::getline(in, line);) frames.push_back(json::parse(line));
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.front()["surfaces"][0]["name"], "Poster video");
    EXPECT_EQ(frames.front()["surfaces"][1]["name"], "Flyer video [gaze]");
    for (const auto& step : Walk()) Check(step, FrameAt(frames, step.time));

    // The Cancel button at 45 s quits the app in that frame.
    EXPECT_NEAR(frames.back()["time"].get<double>(), 45.0, 0.02);
    for (const auto& f : frames) {
        EXPECT_EQ(f["surfaces"][0]["enabled"], true) << "no plane fails: " << f.dump();
        EXPECT_EQ(f["initErrorShown"], false) << f.dump();
        // The menu's full-screen switch is on from 18.5 s to 26 s.
        const double time = f["time"].get<double>();
        if (time < 18.4 || time > 26.2) {
            EXPECT_EQ(f["fullscreenMode"], false) << f.dump();
        }
        if (time > 19.0 && time < 25.9) {
            EXPECT_EQ(f["fullscreenMode"], true) << f.dump();
        }
    }

    // Every snapshot of the session is a picture of the screen as the trace
    // had it then: portrait, but landscape while the screen turns back.
    const std::map<std::string, double> snapshots = {
        {"01-splash", 1.0},        {"02-information", 4.8},     {"03-camera-view", 6.0},
        {"04-poster-playing", 8.0}, {"05-poster-paused", 9.8},   {"06-menu", 12.8},
        {"07-information-again", 14.2}, {"08-full-screen", 21.0}, {"09-turning-back", 23.5},
        {"10-after-app-resume", 30.5}, {"11-poster-lost", 32.5}, {"12-flyer-gaze", 38.0},
        {"13-postcard", 40.0},     {"14-postcard-lost", 41.0},  {"15-back-to-information", 44.5},
    };
    for (const auto& [name, time] : snapshots) {
        SCOPED_TRACE(name);
        const Png png = ReadPng(out / (name + ".png"));
        ASSERT_FALSE(png.rgba.empty()) << "missing or unreadable";
        const bool landscape = FrameAt(frames, time)["orientation"].get<int>() >= kLandscapeLeft;
        EXPECT_EQ(png.width, landscape ? 1920 : 1080);
        EXPECT_EQ(png.height, landscape ? 1080 : 1920);
        std::string why;
        EXPECT_TRUE(ShowsSomething(png, why)) << why;
    }
    // Different steps are different pictures: a frozen screen would repeat one.
    EXPECT_NE(ReadPng(out / "04-poster-playing.png").rgba, ReadPng(out / "11-poster-lost.png").rgba);
    EXPECT_NE(ReadPng(out / "12-flyer-gaze.png").rgba, ReadPng(out / "13-postcard.png").rgba);
    CheckClipPictures(out, frames);
    CheckSpawnedContent(out);

    for (const auto& l : ReadLog(out / "log.txt")) EXPECT_NE(l.level, "ERROR") << l.text;

    // The summary: frames, time, what played, what was written.
    EXPECT_NE(o.out.find("arviewer: " + std::to_string(frames.size()) + " frames, 45.03 s (the app quit)"),
              std::string::npos)
        << o.out;
    EXPECT_NE(o.out.find("2 of 2 videos played (1 full screen)"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("15 snapshots"), std::string::npos) << o.out;
}

}  // namespace
}  // namespace arviewertest
