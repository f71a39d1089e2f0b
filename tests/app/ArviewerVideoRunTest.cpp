// arviewer playing a real video on a plane below a target: the trace shows
// the plane's states and icons and the target's content as the session
// finds and loses the target. The player's threads run in the subprocess.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/ArviewerProcess.h"

namespace arviewertest {
namespace {

using ArviewerVideoRunTest = ArviewerProcessTest;

TEST_F(ArviewerVideoRunTest, APlaneFollowsItsTargetInTheTrace) {
    const auto o = RunData("video_scene.json", "video_session.json");
    ASSERT_EQ(o.status, 0) << o.err;

    std::ifstream in(Out() / "trace.jsonl");
    std::vector<nlohmann::json> frames;
    for (std::string line; std::getline(in, line);) frames.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(frames.size(), 165u);
    for (const auto& f : frames) ASSERT_EQ(f["surfaces"].size(), 1u) << f.dump();
    const auto surface = [&frames](int i) { return frames[static_cast<std::size_t>(i)]["surfaces"][0]; };
    const auto shown = [&frames](int i) { return frames[static_cast<std::size_t>(i)]["targets"][0]["shown"].get<bool>(); };

    EXPECT_EQ(surface(0)["name"], "Plane");
    EXPECT_EQ(surface(0)["state"], 5) << "not ready while loading";
    EXPECT_EQ(surface(0)["icon"], "busy");
    EXPECT_FALSE(shown(0));
    EXPECT_EQ(surface(59)["state"], 4) << "ready well before the target is found";
    EXPECT_EQ(surface(59)["icon"], "play");

    // Found at 2.0 s (frame 60): shown, autoplay starts it on the texture.
    EXPECT_TRUE(shown(60));
    EXPECT_EQ(surface(60)["state"], 3);
    EXPECT_EQ(surface(60)["icon"], "none");
    // Lost at 3.0 s (frame 90): hidden, still playing until more than 2 s have passed.
    EXPECT_FALSE(shown(90));
    EXPECT_EQ(surface(150)["state"], 3);
    EXPECT_EQ(surface(151)["state"], 1) << "paused in the first frame after 2 s";
    EXPECT_EQ(surface(151)["icon"], "play");
    for (int i = 0; i < 165; ++i) EXPECT_EQ(surface(i)["enabled"], true) << i;

    for (const auto& l : ReadLog(Out() / "log.txt")) EXPECT_NE(l.level, "ERROR") << l.text;
}

}  // namespace
}  // namespace arviewertest
