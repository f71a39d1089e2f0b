// The demo scene run with sessions of its own: what the trace tells of the
// init-error box, and drags that scroll the information text to its end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/ArviewerProcess.h"
#include "tests/app/Snapshots.h"

namespace arviewertest {
namespace {

using nlohmann::json;

class DemoSceneRunTest : public ArviewerProcessTest {
protected:
    Outcome RunSession(const std::string& session) const {
        return Arviewer({"--scene", ARV_DEMO_SCENE, "--session", Write("session.json", session).string(), "--out",
                         Out().string(), "--resources", ARV_TEST_RESOURCES});
    }

    std::vector<json> Trace() const {
        std::ifstream in(Out() / "trace.jsonl");
        std::vector<json> frames;
        for (std::string line; std::getline(in, line);) frames.push_back(json::parse(line));
        return frames;
    }

    Png Snapshot(const std::string& name) const { return ReadPng(Out() / (name + ".png")); }
};

TEST_F(DemoSceneRunTest, TheTraceTellsWhenTheInitErrorBoxIsShown) {
    const auto o = RunSession(R"({"frameRate": 10, "duration": 2, "kit": {"startAt": 0.5, "initError": 2}})");
    ASSERT_EQ(o.status, 0) << o.err;
    const auto frames = Trace();
    ASSERT_EQ(frames.size(), 20u);
    for (const auto& f : frames) {
        // The kit fails in its first update at or after 0.5 s.
        EXPECT_EQ(f["initErrorShown"], f["time"].get<double>() >= 0.5 - 1e-6) << f.dump();
    }
}

// Rows of the screen that differ between two pictures of the same size.
int DifferingRows(const Png& a, const Png& b) {
    int rows = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            if (a.Rgb(x, y) != b.Rgb(x, y)) {
                ++rows;
                break;
            }
        }
    }
    return rows;
}

TEST_F(DemoSceneRunTest, DragsScrollTheInformationTextToItsLastParagraphAndBack) {
    // The information text shows from 4 s. A finger moving up brings the end
    // of the text up; one long drag is more than its length, and a second
    // one finds it at its end already: the scroll view stops where the
    // text's end meets the view's bottom.
    const auto o = RunSession(R"({
      "frameRate": 30, "duration": 9, "kit": {"startAt": 0.5},
      "events": [
        {"at": 4.5, "snapshot": "top"},
        {"at": 5.0, "drag": [[540, 1500], [540, 300]], "hold": 0.5},
        {"at": 6.0, "snapshot": "end"},
        {"at": 6.2, "drag": [[540, 1500], [540, 300]], "hold": 0.5},
        {"at": 7.0, "snapshot": "still-end"},
        {"at": 7.2, "drag": [[540, 300], [540, 1700]], "hold": 0.3},
        {"at": 7.8, "drag": [[540, 300], [540, 1700]], "hold": 0.3},
        {"at": 8.5, "snapshot": "top-again"}
      ]})");
    ASSERT_EQ(o.status, 0) << o.err;
    for (const auto& f : Trace()) {
        if (f["time"].get<double>() >= 4.0) {
            ASSERT_EQ(f["flow"], 1) << "the text stays: " << f.dump();
        }
    }
    const Png top = Snapshot("top"), end = Snapshot("end"), stillEnd = Snapshot("still-end"),
              topAgain = Snapshot("top-again");
    ASSERT_FALSE(top.rgba.empty());
    ASSERT_FALSE(end.rgba.empty());
    EXPECT_GT(DifferingRows(top, end), 800) << "the text has moved";
    EXPECT_EQ(stillEnd.rgba, end.rgba) << "the first drag reached the end";
    EXPECT_EQ(topAgain.rgba, top.rgba) << "dragging down brings the beginning back";
}

}  // namespace
}  // namespace arviewertest
