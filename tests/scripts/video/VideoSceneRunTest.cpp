// arviewer runs a scene with one image target, its content and a video plane
// on autoplay: the target is found, lost for one second, found again, then
// lost for good. The trace and the snapshots show what the user would see.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;

    // The colours inside the centre box, each channel cut to 3 bits.
    std::set<int> CoarseColoursNearCentre(int half) const {
        std::set<int> colours;
        for (int y = height / 2 - half; y < height / 2 + half; ++y) {
            for (int x = width / 2 - half; x < width / 2 + half; ++x) {
                const unsigned char* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
                colours.insert((p[0] >> 5) << 6 | (p[1] >> 5) << 3 | (p[2] >> 5));
            }
        }
        return colours;
    }
};

Picture ReadPng(const fs::path& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Picture picture;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return picture;
    image.format = PNG_FORMAT_RGBA;
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr)) return {};
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    return picture;
}

// One run of the session; the checks below read what it wrote.
struct SessionRun {
    fs::path out;
    int status = -1;
    std::vector<nlohmann::json> frames;

    // The frames whose time lies in [from, to).
    std::vector<nlohmann::json> Between(double from, double to) const {
        std::vector<nlohmann::json> found;
        for (const auto& f : frames) {
            const double t = f["time"].get<double>();
            if (t >= from && t < to) found.push_back(f);
        }
        return found;
    }
};

SessionRun RunTheSession() {
    SessionRun run;
    run.out = fs::current_path() / "video_scene_run";
    fs::remove_all(run.out);
    const std::string command = std::string("'") + ARV_VIEWER_BINARY + "' --scene '" + ARV_VIDEO_TEST_DATA +
                                "/video_scene.json' --session '" + ARV_VIDEO_TEST_DATA + "/video_session.json' --out '" +
                                run.out.string() + "' --resources '" + ARV_RESOURCES + "' > '" +
                                (fs::current_path() / "video_scene_run.txt").string() + "' 2>&1";
    run.status = std::system(command.c_str());
    std::ifstream trace(run.out / "trace.jsonl");
    for (std::string line; std::getline(trace, line);) run.frames.push_back(nlohmann::json::parse(line));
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
    EXPECT_EQ(lost.CoarseColoursNearCentre(60).size(), 1u) << "the hidden plane leaves the background";
    EXPECT_GE(playing.CoarseColoursNearCentre(60).size(), 4u) << "the video's picture is on the plane";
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
