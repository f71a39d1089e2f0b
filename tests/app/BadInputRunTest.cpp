// Runs that meet bad input: a scene or session that cannot run is refused
// with one clear message and exit status 2 before anything is written; a
// plane whose video file is missing is the app's own failure, shown with
// its error icon while the run goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/ArviewerProcess.h"

namespace arviewertest {
namespace {

class BadInputRunTest : public ArviewerProcessTest {
protected:
    // A copy of the build's resource folder whose Videos/ holds only what the
    // test writes there.
    fs::path Resources() const {
        const fs::path root = dir_ / "resources";
        if (!fs::exists(root)) {
            fs::create_directories(root / "Videos");
            for (const auto& entry : fs::directory_iterator(ARV_TEST_RESOURCES))
                if (entry.path().filename() != "Videos")
                    fs::copy(entry.path(), root / entry.path().filename(), fs::copy_options::recursive);
        }
        return root;
    }

    // The one-plane scene of the test data, its plane naming `video`, as
    // <video's stem>_scene.json.
    fs::path SceneNaming(const std::string& video) const {
        std::string scene = ReadFile(Data("video_scene.json"));
        const std::string from = "\"Demo.mp4\"";
        scene.replace(scene.find(from), from.size(), "\"" + video + "\"");
        return Write(fs::path(video).stem().string() + "_scene.json", scene);
    }

    Outcome RunScene(const fs::path& scene, const fs::path& session) const {
        return Arviewer({"--scene", scene.string(), "--session", session.string(), "--out", Out().string(),
                         "--resources", Resources().string()});
    }
};

TEST_F(BadInputRunTest, ASceneOrSessionThatCannotRunIsRefusedBeforeAnythingIsWritten) {
    const fs::path clip = fs::path(ARV_TEST_RESOURCES) / "Videos" / "Demo.mp4";
    const std::string wholeClip = ReadFile(clip);
    ASSERT_GT(wholeClip.size(), 1000u);
    std::ofstream(Resources() / "Videos" / "Text.mp4") << "this is not a video\n";
    // The first half of a real clip: its index, written last, is missing.
    std::ofstream(Resources() / "Videos" / "Cut.mp4") << wholeClip.substr(0, wholeClip.size() / 2);

    const fs::path session = Data("video_session.json");
    struct Case {
        const char* what;
        fs::path scene;
        fs::path session;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"missing scene", dir_ / "nowhere.json", session, (dir_ / "nowhere.json").string() + ": no such file"},
        {"session with an unknown event", Data("video_scene.json"), Data("bad/unknown_event_session.json"),
         Data("bad/unknown_event_session.json") + ": events[1].wave: unknown key"},
        {"a text file named as the video", SceneNaming("Text.mp4"), session,
         "Text_scene.json: the video plane \"Plane\" names Videos/Text.mp4, which is not a video the player can read ("},
        {"a clip cut in half", SceneNaming("Cut.mp4"), session,
         "Cut_scene.json: the video plane \"Plane\" names Videos/Cut.mp4, which is not a video the player can read ("},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto o = RunScene(c.scene, c.session);
        EXPECT_EQ(o.status, 2);
        const std::string expected = "arviewer: " + c.message;
        EXPECT_EQ(o.err.rfind(expected, 0), 0u) << "got: " << o.err << "\nwant: " << expected;
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << "one message: " << o.err;
        EXPECT_FALSE(fs::exists(Out())) << "nothing is written";
    }
}

TEST_F(BadInputRunTest, AMissingVideoShowsTheErrorIconAndTheRunGoesOn) {
    const auto o = RunScene(SceneNaming("Missing.mp4"), Data("video_session.json"));
    ASSERT_EQ(o.status, 0) << o.err;

    std::ifstream in(Out() / "trace.jsonl");
    std::vector<nlohmann::json> frames;
    for (std::string line; std::getline(in, line);) frames.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(frames.size(), 165u) << "the whole session runs";
    const auto& last = frames.back();
    EXPECT_EQ(last["surfaces"][0]["state"], 6) << last.dump();
    EXPECT_EQ(last["surfaces"][0]["icon"], "error");
    EXPECT_EQ(last["surfaces"][0]["enabled"], false) << "the failed plane turns itself off";
    // The target is still followed: found at 2 s, lost at 3 s.
    EXPECT_EQ(frames[75]["targets"][0]["status"], 3);
    EXPECT_EQ(frames[75]["surfaces"][0]["icon"], "error") << "the error stays while the target shows";
    EXPECT_EQ(last["targets"][0]["status"], 0);

    bool toldWhy = false;
    for (const auto& l : ReadLog(Out() / "log.txt"))
        if (l.text.find("Missing.mp4") != std::string::npos) toldWhy = true;
    EXPECT_TRUE(toldWhy) << ReadFile(Out() / "log.txt");
}

}  // namespace
}  // namespace arviewertest
