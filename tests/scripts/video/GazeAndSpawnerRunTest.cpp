// arviewer on a scene with a gaze-marked video plane on one target and
// spawned content for a second target: the camera turns to the plane and
// its video starts two seconds later; the second target shows its copy
// while it is visible. The camera settings' focus mode reaches the camera.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/ArviewerRun.h"

namespace {

namespace fs = std::filesystem;

struct SessionRun {
    fs::path out;
    int status = -1;
    std::vector<nlohmann::json> frames;
    std::vector<std::string> log;
};

SessionRun RunTheSession() {
    SessionRun run;
    run.out = fs::current_path() / "gaze_scene_run";
    fs::remove_all(run.out);
    const std::string data = ARV_VIDEO_TEST_DATA;
    run.status = arv_test::RunArviewer(ARV_VIEWER_BINARY, data + "/gaze_scene.json", data + "/gaze_session.json",
                                       run.out, ARV_RESOURCES);
    run.frames = arv_test::ReadJsonLines(run.out / "trace.jsonl");
    run.log = arv_test::ReadLines(run.out / "log.txt");
    return run;
}

const nlohmann::json& TargetNamed(const nlohmann::json& frame, const std::string& name) {
    for (const auto& t : frame["targets"])
        if (t["name"] == name) return t;
    static const nlohmann::json none;
    ADD_FAILURE() << "no target " << name << " at " << frame["time"];
    return none;
}

TEST(GazeAndSpawnerRun, LookingAtThePlaneStartsItsVideoAndTheSecondTargetShowsItsContent) {
    const SessionRun run = RunTheSession();
    ASSERT_EQ(run.status, 0) << "see gaze_scene_run.txt";
    ASSERT_EQ(run.frames.size(), 180u);  // 6 s at 30 frames a second

    // The camera rests on the plane from 1.0 s, so the last frame off it is
    // the one before: the play comes two seconds after that frame (the
    // trigger runs before the plane, which records the new state at once).
    double firstPlaying = -1;
    for (const auto& f : run.frames) {
        if (f["surfaces"][0]["state"] == 3) {
            firstPlaying = f["time"].get<double>();
            break;
        }
    }
    EXPECT_EQ(run.frames[0]["surfaces"][0]["name"], "VideoPlane [gaze]");
    EXPECT_GT(firstPlaying, 2.95);
    EXPECT_LT(firstPlaying, 2.99);
    for (const auto& f : run.frames) {
        if (f["time"].get<double>() > 2.99) {
            EXPECT_EQ(f["surfaces"][0]["state"], 3) << "at " << f["time"];
        }
    }
    int playLines = 0;
    for (const auto& line : run.log)
        playLines += line.find("Gaze rested on a video plane: playing it from the start") != std::string::npos;
    EXPECT_EQ(playLines, 1) << "started once, then left alone while it plays";

    // The sticker's copy is there while the sticker is visible, and only then.
    for (const auto& f : run.frames) {
        const double t = f["time"].get<double>();
        const bool visible = t > 4.05 && t < 5.0;
        if ((t > 3.95 && t < 4.05) || (t > 4.95 && t < 5.05)) continue;  // the report's own frame
        EXPECT_EQ(TargetNamed(f, "Sticker")["shown"], visible) << "at " << t;
    }

    // The camera settings' focus mode is applied on the kit's first update.
    EXPECT_EQ(run.frames.back()["focusMode"], "AutofocusOnce");
    EXPECT_TRUE(fs::exists(run.out / "sticker.png"));
}

}  // namespace
