// arviewer run as a subprocess: bad files and arguments are refused before
// anything is written, and a small scene and session write a log and a
// trace whose contents follow the session.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/ArviewerProcess.h"

namespace arviewertest {
namespace {

using ArviewerRunTest = ArviewerProcessTest;

// Runs the viewer once per faulty session and expects status 2, a message that leads to the faulty
// place, and no output folder. The checks are EXPECT, so one failing row does not hide the results
// of the rows after it.
TEST_F(ArviewerRunTest, BadSessionFilesAreRefusedWithTheirPlaceAndNothingIsWritten) {
    struct Case {
        const char* json;
        // Just the beginning of the message after the folder path. It may stop early, as the
        // snapshot name row does at "has 1 to 64".
        const char* message;
    };
    // Places count from 0, and a fault between two events is reported at the later one: times 2
    // and then 1 give events[1].at. The same key can be right or wrong by context: "hold" is
    // unknown beside a tap, yet a "key" event without it is refused. Some rows lean on the
    // surroundings: the "Mural" row names Poster as the one target of probe_scene.json, and the
    // [5000, 1] tap needs a default screen narrower than that.
    const std::vector<Case> cases = {
        {"{", "bad.json: not valid JSON"},
        {"[]", "bad.json: expected a JSON object at the top"},
        {R"({"sreen": {}})", "bad.json: sreen: unknown key"},
        {R"({"screen": {"width": "wide"}})", "bad.json: screen.width: expected a whole number of pixels"},
        {R"({"screen": {"orientation": 7}})", "bad.json: screen.orientation: expected an orientation number from 1 to 5"},
        {R"({"platform": 3})", "bad.json: platform: expected the engine's platform code (0, 8 or 11), got 3"},
        {R"({"frameRate": 0})", "bad.json: frameRate: expected frames per second from 1 to 240, got 0"},
        {R"({"kit": {"refuse": ["SetZoom"]}})", "bad.json: kit.refuse[0]: unknown camera operation \"SetZoom\""},
        {R"({"kit": {"startAt": -1}})", "bad.json: kit.startAt: expected seconds, 0 or more, got -1"},
        {R"({"events": {}})", "bad.json: events: expected a list of events"},
        {R"({"events": [{"tap": [1, 2]}]})", "bad.json: events[0]: missing \"at\""},
        {R"({"events": [{"at": 1, "tap": [1]}]})", "bad.json: events[0].tap: expected [x, y] with two numbers"},
        {R"({"events": [{"at": 1, "tap": [5000, 1]}]})", "bad.json: events[0].tap: the point [5000, 1] lies outside the screen"},
        {R"({"events": [{"at": 1, "tap": [1, 2], "button": "Cancel"}]})",
         "bad.json: events[0]: more than one action (tap, button)"},
        {R"({"events": [{"at": 1, "tpa": [1, 2]}]})", "bad.json: events[0].tpa: unknown key"},
        {R"({"events": [{"at": 1}]})", "bad.json: events[0]: no action"},
        {R"({"events": [{"at": 1, "tap": [1, 2], "hold": 1}]})", "bad.json: events[0].hold: unknown key"},
        {R"({"events": [{"at": 2, "quit": true}, {"at": 1, "quit": true}]})",
         "bad.json: events[1].at: 1 is earlier than the event before it (2)"},
        {R"({"duration": 2, "events": [{"at": 5, "quit": true}]})",
         "bad.json: events[0].at: 5 is not before the end of the session (duration 2)"},
        {R"({"events": [{"at": 1, "key": "escape"}]})", "bad.json: events[0]: a \"key\" event needs \"hold\""},
        {R"({"events": [{"at": 1, "key": "space", "hold": 1}]})", "bad.json: events[0].key: unknown key name \"space\""},
        {R"({"events": [{"at": 1, "target": "Poster"}]})", "bad.json: events[0]: a \"target\" event needs \"status\""},
        {R"({"events": [{"at": 1, "target": "Poster", "status": 9}]})",
         "bad.json: events[0].status: expected a target status from 0 to 4, got 9"},
        {R"({"events": [{"at": 1, "target": "Mural", "status": 3}]})",
         "bad.json: events[0].target: the scene has no target \"Mural\" (it has: Poster)"},
        {R"({"events": [{"at": 1, "camera": {"position": [0, 1, 0]}}]})", "bad.json: events[0].camera: missing \"lookAt\""},
        {R"({"events": [{"at": 1, "appPause": "yes"}]})", "bad.json: events[0].appPause: expected true or false"},
        {R"({"events": [{"at": 1, "movie": "stop"}]})", "bad.json: events[0].movie: expected \"done\" or \"exitFullscreen\""},
        {R"({"events": [{"at": 1, "snapshot": "../x"}]})", "bad.json: events[0].snapshot: a snapshot name has 1 to 64"},
        {R"({"events": [{"at": 1, "snapshot": "a"}, {"at": 2, "snapshot": "a"}]})",
         "bad.json: events[1].snapshot: the name \"a\" is used twice"},
        {R"({"events": [{"at": 1, "quit": false}]})", "bad.json: events[0].quit: expected true"},
    };
    const fs::path session = dir_ / "bad.json";
    for (const auto& c : cases) {
        // The temporary stream truncates the file and closes it at the end of the statement, so
        // the viewer reads this case's text in full and nothing of the case before.
        std::ofstream(session) << c.json;
        // Scene and resources are the ones the successful run uses, which leaves the session as
        // the reason for a refusal.
        const auto o = Arviewer({"--scene", std::string(ARV_TEST_DATA) + "/probe_scene.json", "--session",
                                 session.string(), "--out", Out().string(), "--resources", ARV_TEST_RESOURCES});
        EXPECT_EQ(o.status, 2) << c.json;
        // The message names the file by the path it was given: "<dir>/bad.json: ...".
        const std::string expected = "arviewer: " + (dir_ / "").string() + c.message;
        // A search from position 0 backwards can match only at 0, so this is a starts-with test.
        // The expected text takes its folder from dir_ / "", which ends in a separator.
        EXPECT_EQ(o.err.rfind(expected, 0), 0u) << c.json << "\n got: " << o.err << "\n want: " << expected;
        // The folder is not cleared between cases, so once one case creates it the later ones fail
        // here too; look at the first failure.
        EXPECT_FALSE(fs::exists(Out())) << c.json << ": the output folder must not be made";
    }
}

TEST_F(ArviewerRunTest, BadArgumentsAndFilesExitWithStatusTwo) {
    const std::string scene = std::string(ARV_TEST_DATA) + "/probe_scene.json";
    const std::string session = std::string(ARV_TEST_DATA) + "/probe_session.json";
    const std::string out = Out().string();
    const fs::path badScene = Write("scene.json", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})");
    const fs::path notAFolder = Write("file.txt", "x");
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"--speed"}, "arviewer: The following argument was not expected: --speed"},
        {{"--scene", scene, "--session", (dir_ / "none.json").string(), "--out", out},
         "arviewer: " + (dir_ / "none.json").string() + ": no such file"},
        {{"--scene", (dir_ / "none.json").string(), "--session", session, "--out", out},
         "arviewer: " + (dir_ / "none.json").string() + ": no such file"},
        {{"--scene", badScene.string(), "--session", session, "--out", out, "--resources", ARV_TEST_RESOURCES},
         "arviewer: " + badScene.string() + ": objects[0].components[0].type: unknown component type \"Nope\""},
        {{"--scene", scene, "--session", session, "--out", out, "--resources", (dir_ / "nowhere").string()},
         "arviewer: --resources " + (dir_ / "nowhere").string() + ": no such folder"},
        {{"--scene", scene, "--session", session, "--out", notAFolder.string(), "--resources", ARV_TEST_RESOURCES},
         "arviewer: --out " + notAFolder.string() + ": exists and is not a folder"},
    };
    for (const auto& c : cases) {
        const auto o = Arviewer(c.args);
        EXPECT_EQ(o.status, 2) << c.message;
        EXPECT_EQ(o.err.rfind(c.message, 0), 0u) << "got: " << o.err << "\nwant: " << c.message;
        EXPECT_FALSE(fs::exists(Out())) << c.message;
    }
}

TEST_F(ArviewerRunTest, HelpExplainsTheOptionsOutputsAndExitStatuses) {
    const auto o = Arviewer({"--help"});
    EXPECT_EQ(o.status, 0);
    // Each word may stand anywhere in the standard output, so the help can be reworded or
    // reordered as long as these stay.
    for (const char* word : {"--scene", "--session", "--out", "--resources", "log.txt", "trace.jsonl",
                             "docs/session-format.md", "Exit status"})
        EXPECT_NE(o.out.find(word), std::string::npos) << word;
}

TEST_F(ArviewerRunTest, ASessionDrivesTheSceneAndLeavesALogAndATrace) {
    const auto begin = std::chrono::steady_clock::now();
    const auto o = RunData("probe_scene.json", "probe_session.json");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find("(the app quit)"), std::string::npos) << o.out;
    EXPECT_GE(seconds, 1.2) << "frames are paced to the wall clock (quit at 1.3 s)";

    // What the probe saw, with the engine time of the frame it saw it in.
    std::vector<std::pair<double, std::string>> seen;
    for (const auto& l : ReadLog(Out() / "log.txt"))
        if (l.text.rfind("probe Poster: ", 0) == 0) seen.emplace_back(l.time, l.text.substr(14));
    const std::vector<std::pair<double, std::string>> expected = {
        {0.0, "status 0 -> 0"},         {0.2, "kit started"},          {0.3, "status 0 -> 3"},
        {0.4, "pointer down at 100,400"}, {0.4333, "pointer up at 100,400"}, {0.5, "escape down"},
        {0.6, "button Cancel"},         {0.7, "escape up"},            {0.8, "app paused"},
        {0.8, "kit paused"},            {0.9, "app resumed"},          {0.9, "kit resumed"},
        {1.0, "status 3 -> 0"},
    };
    ASSERT_EQ(seen.size(), expected.size()) << ReadFile(Out() / "log.txt");
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(seen[i].second, expected[i].second) << i;
        EXPECT_NEAR(seen[i].first, expected[i].first, 0.002) << seen[i].second;
    }

    std::ifstream trace(Out() / "trace.jsonl");
    std::vector<nlohmann::json> frames;
    for (std::string line; std::getline(trace, line);) frames.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(frames.size(), 40u) << "frames 0 to 39; the quit at 1.3 s ends the run after its frame";
    const std::set<std::string> fixedKeys = {"frame", "time", "flow", "orientation", "kitEnabled", "focusMode",
                                             "surfaces", "targets", "fullscreenMode", "initErrorShown"};
    for (const auto& [key, value] : frames.front().items()) EXPECT_TRUE(fixedKeys.count(key)) << "unknown trace key " << key;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const auto& f = frames[i];
        EXPECT_EQ(f["frame"], static_cast<int>(i));
        EXPECT_NEAR(f["time"].get<double>(), static_cast<double>(i) / 30.0, 1e-4);
        EXPECT_EQ(f["orientation"], 1);
        EXPECT_EQ(f["kitEnabled"], true);
        EXPECT_EQ(f["focusMode"], "Fixed") << "nothing changed the focus";
        ASSERT_EQ(f["targets"].size(), 1u);
        EXPECT_EQ(f["targets"][0]["name"], "Poster");
        EXPECT_EQ(f["targets"][0]["shown"], true);
        const int status = (i >= 9 && i < 30) ? 3 : 0;
        EXPECT_EQ(f["targets"][0]["status"], status) << "frame " << i;
    }
}

}  // namespace
}  // namespace arviewertest
