// arviewer runs a scene with one image target, its content and a video plane
// on autoplay: the target is found, lost for one second, found again, then
// lost for good. The trace and the snapshots show what the user would see.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/ArviewerRun.h"

namespace {

namespace fs = std::filesystem;

using arv_test::Picture;
using arv_test::ReadPng;

// The colours inside the centre box, each channel cut to 3 bits.
std::set<int> CoarseColoursNearCentre(const Picture& picture, int half) {
    std::set<int> colours;
    for (int y = picture.height / 2 - half; y < picture.height / 2 + half; ++y) {
        for (int x = picture.width / 2 - half; x < picture.width / 2 + half; ++x) {
            const unsigned char* p = picture.Pixel(x, y);
            colours.insert((p[0] >> 5) << 6 | (p[1] >> 5) << 3 | (p[2] >> 5));
        }
    }
    return colours;
}

// One run of the session; the checks below read what it wrote.
struct SessionRun {
    fs::path out;
    int status = -1;
    std::vector<nlohmann::json> frames;

    // The frames whose time lies in [from, to).
    std::vector<nlohmann::json> Between(double from, double to) const {
        return arv_test::FramesBetween(frames, from, to);
    }
};

SessionRun RunTheSession() {
    SessionRun run;
    run.out = fs::current_path() / "video_scene_run";
    fs::remove_all(run.out);
    const std::string data = ARV_VIDEO_TEST_DATA;
    run.status = arv_test::RunArviewer(ARV_VIEWER_BINARY, data + "/video_scene.json", data + "/video_session.json",
                                       run.out, ARV_RESOURCES);
    run.frames = arv_test::ReadJsonLines(run.out / "trace.jsonl");
    return run;
}

void CheckTheKeyframeAndPlayIconShowBeforeTheTargetIsFound(const SessionRun& run) {
    const auto before = run.Between(0.5, 1.0);
    ASSERT_FALSE(before.empty());
    for (const auto& f : before) {
        EXPECT_EQ(f["surfaces"][0]["state"], 4);
        EXPECT_EQ(f["surfaces"][0]["texture"], "keyframe");
        EXPECT_EQ(f["surfaces"][0]["icon"], "play");
        EXPECT_EQ(f["targets"][0]["shown"], false);
    }
}

void CheckContentFollowsTheTargetAndTheVideoPlaysThroughTheShortLoss(const SessionRun& run) {
    struct Span {
        double from, to;
        bool shown;
    };
    // From the frame after each report (the kit reports in the frame of the event).
    for (const Span& span : {Span{1.05, 3.0, true}, Span{3.05, 4.0, false}, Span{4.05, 6.0, true}}) {
        for (const auto& f : run.Between(span.from, span.to)) {
            EXPECT_EQ(f["targets"][0]["shown"], span.shown) << "at " << f["time"];
            EXPECT_EQ(f["surfaces"][0]["state"], 3) << "at " << f["time"];
            EXPECT_EQ(f["surfaces"][0]["texture"], "video") << "at " << f["time"];
            EXPECT_EQ(f["surfaces"][0]["icon"], "none") << "at " << f["time"];
            EXPECT_EQ(f["surfaces"][0]["enabled"], true);
            EXPECT_EQ(f["kitEnabled"], true);
            EXPECT_EQ(f["orientation"], 1);
        }
    }
}

void CheckTheLongLossPausesTheVideoOnceJustAfterTwoSeconds(const SessionRun& run) {
    std::vector<double> pauses;
    for (std::size_t i = 1; i < run.frames.size(); ++i) {
        if (run.frames[i - 1]["surfaces"][0]["state"] == 3 && run.frames[i]["surfaces"][0]["state"] == 1)
            pauses.push_back(run.frames[i]["time"].get<double>());
    }
    ASSERT_EQ(pauses.size(), 1u);
    EXPECT_GT(pauses[0], 8.0);
    EXPECT_LT(pauses[0], 8.1);
    const auto& last = run.frames.back();
    EXPECT_EQ(last["surfaces"][0]["state"], 1);
    EXPECT_EQ(last["surfaces"][0]["icon"], "play");
    EXPECT_EQ(last["targets"][0]["shown"], false);
}

void CheckSnapshotsShowTheMovingVideoOnThePlaneAndNothingWhileLost(const SessionRun& run) {
    const Picture lost = ReadPng(run.out / "lost.png");
    const Picture playing = ReadPng(run.out / "playing.png");
    const Picture later = ReadPng(run.out / "later.png");
    ASSERT_GT(lost.width, 0);
    ASSERT_GT(playing.width, 0);
    ASSERT_GT(later.width, 0);
    EXPECT_EQ(CoarseColoursNearCentre(lost, 60).size(), 1u) << "the hidden plane leaves the background";
    EXPECT_GE(CoarseColoursNearCentre(playing, 60).size(), 4u) << "the video's picture is on the plane";
    EXPECT_NE(playing.rgba, later.rgba) << "new frames keep reaching the texture";
}

// One run serves every check: it takes the session's length in real time.
TEST(VideoSceneRun, TargetFoundLostBrieflyFoundAgainThenLostForGood) {
    const SessionRun run = RunTheSession();
    ASSERT_EQ(run.status, 0) << "see video_scene_run.txt";
    EXPECT_EQ(run.frames.size(), 258u);  // 8.6 s at 30 frames a second
    ASSERT_FALSE(run.frames.empty());
    CheckTheKeyframeAndPlayIconShowBeforeTheTargetIsFound(run);
    CheckContentFollowsTheTargetAndTheVideoPlaysThroughTheShortLoss(run);
    CheckTheLongLossPausesTheVideoOnceJustAfterTwoSeconds(run);
    CheckSnapshotsShowTheMovingVideoOnThePlaneAndNothingWhileLost(run);
}

}  // namespace
