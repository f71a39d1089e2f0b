// Runs that meet bad input: a scene or session that cannot run is refused
// with one clear message and exit status 2 before anything is written; a
// plane whose video file is missing is the app's own failure, shown with
// its error icon while the run goes on. What a run reads stays inside its
// resource folder, and what it writes inside its output folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/ArviewerProcess.h"

namespace arviewertest {
namespace {

// Far more than any refusal takes on a loaded machine; a run that blocks
// is stopped then (status 124) instead of hanging the test.
constexpr int kTimeLimitSeconds = 120;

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

    // The one-plane scene of the test data with the JSON text `from` replaced
    // by `to`, as `file`.
    fs::path SceneReplacing(const std::string& from, const std::string& to, const std::string& file) const {
        std::string scene = ReadFile(Data("video_scene.json"));
        scene.replace(scene.find(from), from.size(), to);
        return Write(file, scene);
    }

    // That scene, its plane naming `video` (JSON string text), as `file`
    // (by default <video's stem>_scene.json).
    fs::path SceneNaming(const std::string& video, std::string file = "") const {
        if (file.empty()) file = fs::path(video).stem().string() + "_scene.json";
        return SceneReplacing("\"Demo.mp4\"", "\"" + video + "\"", file);
    }

    fs::path ShortSession() const {
        return Write("short_session.json", R"({"screen": {"width": 320, "height": 480}, "frameRate": 30, "duration": 1})");
    }

    Outcome RunScene(const fs::path& scene, const fs::path& session) const {
        return Arviewer({"--scene", scene.string(), "--session", session.string(), "--out", Out().string(),
                         "--resources", Resources().string()},
                        kTimeLimitSeconds);
    }

    // A refusal: status 2, one message that begins with "arviewer: " and
    // `message`, and no output folder.
    void ExpectRefused(const Outcome& o, const std::string& message) const {
        EXPECT_EQ(o.status, 2);
        const std::string expected = "arviewer: " + message;
        EXPECT_EQ(o.err.rfind(expected, 0), 0u) << "got: " << o.err << "\nwant: " << expected;
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << "one message: " << o.err;
        EXPECT_FALSE(fs::exists(Out())) << "nothing is written";
    }
};

std::set<std::string> Entries(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// Bytes that a terminal would act on or show garbled: control characters
// other than the line end, and bytes that never occur in UTF-8.
std::size_t RawBytes(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return (c < 0x20 && c != '\n') || c == 0x7F || c == 0xFE || c == 0xFF;
    }));
}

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
         (dir_ / "Text_scene.json").string() +
             ": the video plane \"Plane\" names Videos/Text.mp4, which is not a video the player can read ("},
        {"a clip cut in half", SceneNaming("Cut.mp4"), session,
         (dir_ / "Cut_scene.json").string() +
             ": the video plane \"Plane\" names Videos/Cut.mp4, which is not a video the player can read ("},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectRefused(RunScene(c.scene, c.session), c.message);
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

// A video or a picture is read only by its real path inside the resource
// folder (links followed), and only when it is a regular file; a file URL
// is a local file like any other, and a remote URL's syntax is checked.
TEST_F(BadInputRunTest, VideosAndPicturesAreReadOnlyInsideTheResourceFolderAndOnlyAsRegularFiles) {
    const fs::path resources = Resources();
    const fs::path videos = resources / "Videos";
    const fs::path icons = resources / "Textures" / "Video";
    const fs::path outside = dir_ / "outside";
    fs::create_directories(outside);
    fs::copy_file(fs::path(ARV_TEST_RESOURCES) / "Videos" / "Demo.mp4", videos / "Demo.mp4");
    fs::copy_file(videos / "Demo.mp4", outside / "Clip.mp4");
    fs::copy_file(icons / "Play.png", outside / "Play.png");
    fs::create_symlink(outside / "Clip.mp4", videos / "Linked.mp4");
    fs::create_symlink("Demo.mp4", videos / "Inside.mp4");
    fs::create_symlink(outside / "Play.png", icons / "Linked.png");
    std::string noise;
    for (std::uint32_t x = 12345; noise.size() < 4096;) {
        x = x * 1103515245u + 12345u;
        noise += static_cast<char>(x >> 24);
    }
    std::ofstream(videos / "Random.mp4", std::ios::binary) << noise;
    ASSERT_EQ(::mkfifo((videos / "Pipe.mp4").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((icons / "Pipe.png").c_str(), 0600), 0);
    fs::create_directories(videos / "Folder.mp4");

    const std::string plane = ": the video plane \"Plane\" names ";
    const std::string icon = ": objects[2].children[0].components[2].fields.playIcon: ";
    struct Case {
        const char* what;
        fs::path scene;
        std::string message;  // empty: the run goes on
    };
    const auto refused = [&](const fs::path& scene, const std::string& rest) { return scene.string() + rest; };
    const fs::path passwd = SceneNaming("file:///etc/passwd");
    const fs::path random = SceneNaming("file://" + (videos / "Random.mp4").string());
    const fs::path clip = SceneNaming("file://" + (outside / "Clip.mp4").string());
    const fs::path linked = SceneNaming("Linked.mp4");
    const fs::path pipe = SceneNaming("Pipe.mp4");
    const fs::path folder = SceneNaming("Folder.mp4");
    const fs::path dots = SceneNaming("../Textures/Video/Play.png");
    const fs::path spaced = SceneNaming("http://exa mple.com/a.mp4", "spaced_scene.json");
    const fs::path linkedIcon = SceneReplacing("\"Textures/Video/Play\"", "\"Textures/Video/Linked\"", "linked_icon.json");
    const fs::path pipeIcon = SceneReplacing("\"Textures/Video/Play\"", "\"Textures/Video/Pipe\"", "pipe_icon.json");
    const std::vector<Case> cases = {
        {"a file URL out of the folder", passwd, refused(passwd, plane + "file:///etc/passwd, which leaves the resource folder")},
        {"noise behind a file URL", random,
         refused(random, plane + "file://" + (videos / "Random.mp4").string() +
                             ", which is not a video the player can read (")},
        {"a file URL to a clip outside", clip,
         refused(clip, plane + "file://" + (outside / "Clip.mp4").string() + ", which leaves the resource folder")},
        {"a link in the video folder that leads out", linked,
         refused(linked, plane + "Videos/Linked.mp4, which leaves the resource folder")},
        {"a FIFO named as the video", pipe, refused(pipe, plane + "Videos/Pipe.mp4, which is a FIFO, not a regular file")},
        {"a folder named as the video", folder, refused(folder, plane + "Videos/Folder.mp4, which is a folder")},
        {"a name with a \"..\" segment", dots,
         refused(dots, plane + "Videos/../Textures/Video/Play.png, which has a \"..\" segment")},
        {"a URL that is not one", spaced, refused(spaced, plane + "http://exa mple.com/a.mp4, which is not a valid URL")},
        {"a picture linked out of the folder", linkedIcon,
         refused(linkedIcon,
                 icon + "resource \"Textures/Video/Linked\" refused: Textures/Video/Linked.png leaves the resource folder")},
        {"a FIFO named as a picture", pipeIcon,
         refused(pipeIcon,
                 icon + "resource \"Textures/Video/Pipe\" refused: Textures/Video/Pipe.png is a FIFO, not a regular file")},
        {"a file URL inside the folder", SceneNaming("file://" + (videos / "Demo.mp4").string()), ""},
        {"a link that stays inside the folder", SceneNaming("Inside.mp4"), ""},
        {"an https URL", SceneNaming("https://example.com/a.mp4", "https_scene.json"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Out());
        const auto o = RunScene(c.scene, ShortSession());
        if (c.message.empty()) {
            EXPECT_EQ(o.status, 0) << o.err;
            EXPECT_TRUE(fs::exists(Out() / "trace.jsonl"));
        } else {
            ExpectRefused(o, c.message);
        }
    }
}

// A link, or anything but a plain file, that has the name of a file of the
// run is refused; a plain file of that name is replaced, and a second hard
// link to it keeps its contents.
TEST_F(BadInputRunTest, ARunNeverWritesThroughWhatIsAlreadyInItsOutputFolder) {
    const fs::path session = Write("snapshot_session.json", R"({"screen": {"width": 320, "height": 480},
        "frameRate": 30, "duration": 0.3, "events": [{"at": 0.1, "snapshot": "shot"}]})");
    const fs::path precious = Write("precious.txt", "precious");
    const auto run = [&] {
        return Arviewer({"--scene", Data("probe_scene.json"), "--session", session.string(), "--out", Out().string(),
                         "--resources", ARV_TEST_RESOURCES},
                        kTimeLimitSeconds);
    };
    struct Case {
        std::string name;
        bool folder;  // a folder of that name, else a link to the precious file
        const char* what;
    };
    for (const Case& c : {Case{"log.txt", false, "is a link"}, Case{"trace.jsonl", false, "is a link"},
                          Case{"shot.png", false, "is a link"}, Case{"log.txt", true, "is a folder"}}) {
        SCOPED_TRACE(c.name + " " + c.what);
        fs::remove_all(Out());
        fs::create_directories(Out());
        if (c.folder) fs::create_directory(Out() / c.name);
        else fs::create_symlink(precious, Out() / c.name);
        const auto o = run();
        EXPECT_EQ(o.status, 2);
        const std::string expected = "arviewer: --out " + Out().string() + ": " + c.name + " " + c.what + ";";
        EXPECT_EQ(o.err.rfind(expected, 0), 0u) << "got: " << o.err << "\nwant: " << expected;
        EXPECT_EQ(Entries(Out()), std::set<std::string>{c.name}) << "nothing is written";
        EXPECT_EQ(ReadFile(precious), "precious");
    }

    fs::remove_all(Out());
    fs::create_directories(Out());
    for (const char* name : {"log.txt", "trace.jsonl", "shot.png"}) fs::create_hard_link(precious, Out() / name);
    const auto o = run();
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(ReadFile(precious), "precious");
    EXPECT_EQ(fs::hard_link_count(precious), 1u) << "each name now stands for a file of its own";
    EXPECT_EQ(Entries(Out()), (std::set<std::string>{"log.txt", "shot.png", "trace.jsonl"})) << "no file is left over";
    EXPECT_EQ(ReadFile(Out() / "shot.png").substr(1, 3), "PNG");
}

// A number beyond its field, an enum number outside its names and a point
// off the screen are refused with their place and the value as written.
TEST_F(BadInputRunTest, NumbersAndPointsOutOfRangeAreRefusedWithTheirPlaceAndValue) {
    struct Case {
        const char* scene;    // empty: the probe scene
        const char* session;  // empty: an empty session
        const char* message;  // after the file's name
    };
    const std::vector<Case> cases = {
        {"", R"({"frameRate": 1e400})", ": frameRate: the number 1e400 is out of range"},
        {"", R"({"events": [{"at": -1e400, "quit": true}]})", ": events[0].at: the number -1e400 is out of range"},
        {"", R"({"kit": {"initError": 18446744073709551615}})",
         ": kit.initError: expected an integer code (0: none), got 18446744073709551615"},
        {"", R"({"screen": {"width": 9223372036854775808}})",
         ": screen.width: expected a whole number of pixels from 1 to 16384, got 9223372036854775808"},
        {"", R"({"events": [{"at": 1, "tap": [1900, 10]}]})",
         ": events[0].tap: the point [1900, 10] lies outside the screen (1080 x 1920 in its orientation)"},
        {"", R"({"screen": {"orientation": 3}, "events": [{"at": 1, "doubleTap": [10, 1900]}]})",
         ": events[0].doubleTap: the point [10, 1900] lies outside the screen (1920 x 1080 in its orientation)"},
        {"", R"({"screen": {"width": 320, "height": 480}, "events": [{"at": 1, "pointerDown": [321, 100]}]})",
         ": events[0].pointerDown: the point [321, 100] lies outside the screen (320 x 480 in its orientation)"},
        {R"({"objects": [{"name": "Camera", "components": [{"type": "CameraSettings", "fields": {"focusMode": 99}}]}]})",
         "", ": objects[0].components[0].fields.focusMode: expected one of Fixed (0), AutofocusOnce (1), "
             "AutofocusContinuous (2), got 99"},
        {R"({"objects": [{"name": "Camera", "components": [{"type": "CameraSettings", "fields": {"focusMode": -1}}]}]})",
         "", ": objects[0].components[0].fields.focusMode: expected one of Fixed (0), AutofocusOnce (1), "
             "AutofocusContinuous (2), got -1"},
        {R"({"objects": [{"name": "Flow", "components": [{"type": "AppFlowController", "fields": {"splashSeconds": 1e400}}]}]})",
         "", ": objects[0].components[0].fields.splashSeconds: the number 1e400 is out of range"},
        {R"({"objects": [{"name": "A", "layer": 18446744073709551615}]})", "",
         ": objects[0].layer: expected an integer 0-31, got 18446744073709551615"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + c.session);
        const fs::path scene = *c.scene ? Write("numbers_scene.json", c.scene) : fs::path(Data("probe_scene.json"));
        const fs::path session = Write("numbers_session.json", *c.session ? c.session : "{}");
        const auto o = Arviewer({"--scene", scene.string(), "--session", session.string(), "--out", Out().string(),
                                 "--resources", ARV_TEST_RESOURCES},
                                kTimeLimitSeconds);
        ExpectRefused(o, (*c.session ? session : scene).string() + c.message);
    }
}

// Names from the files reach the terminal and log.txt with their control
// characters and broken UTF-8 escaped, as one line each.
TEST_F(BadInputRunTest, ControlCharactersAndBrokenUtf8AreWrittenEscaped) {
    const auto gone = RunScene(SceneNaming("Gone\\u001b[31m\\u0007.mp4", "gone_scene.json"), ShortSession());
    ASSERT_EQ(gone.status, 0) << gone.err;
    const std::string log = ReadFile(Out() / "log.txt");
    EXPECT_NE(log.find("\"Gone\\x1B[31m\\x07.mp4\""), std::string::npos) << log;
    EXPECT_EQ(RawBytes(log), 0u) << log;

    fs::remove_all(Out());
    const fs::path nul = SceneNaming("Demo\\u0000.mp4", "nul_scene.json");
    const auto refused = RunScene(nul, ShortSession());
    ExpectRefused(refused, nul.string() + ": the video plane \"Plane\" names Videos/Demo\\x00.mp4, which holds a NUL character");
    EXPECT_EQ(RawBytes(refused.err), 0u) << refused.err;

    const fs::path broken = Write("broken_session.json", "{\"events\": [{\"at\": 1, \"button\": \"\xff\xfe\"}]}");
    const auto unreadable = RunScene(Data("video_scene.json"), broken);
    ExpectRefused(unreadable, broken.string() + ": not valid JSON (");
    EXPECT_NE(unreadable.err.find("\\xFF"), std::string::npos) << unreadable.err;
    EXPECT_EQ(RawBytes(unreadable.err), 0u) << unreadable.err;
}

// Arguments that name no usable file or folder are explained in words, and
// the files are named as they were given.
TEST_F(BadInputRunTest, UnusableArgumentsAreExplainedInWords) {
    const std::string scene = Data("probe_scene.json");
    const fs::path session = Write("empty_session.json", "{}");
    const fs::path file = Write("file.txt", "x");
    const fs::path pipe = dir_ / "pipe.json";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const fs::path badScene = Write("bad_scene.json", R"({"objects": [{"name": "A", "active": "yes"}]})");
    const fs::path relativeScene = fs::relative(badScene, fs::current_path());
    const std::string folder = dir_.string();
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"--scene", folder, "--session", session.string()}, folder + ": is a folder"},
        {{"--scene", scene, "--session", folder}, folder + ": is a folder"},
        {{"--scene", pipe.string(), "--session", session.string()}, pipe.string() + ": is a FIFO, not a regular file"},
        {{"--scene", scene, "--session", pipe.string()}, pipe.string() + ": is a FIFO, not a regular file"},
        {{"--scene", scene, "--session", session.string(), "--resources", file.string()},
         "--resources " + file.string() + ": not a folder"},
        {{"--scene", relativeScene.string(), "--session", session.string()},
         relativeScene.string() + ": objects[0].active: expected a bool"},
        {{"--scene", scene, "--session", session.string(), "--out", ""},
         "--out is empty: give the folder to write into"},
        {{"--scene", scene, "--session", session.string(), "--out", (file / "sub").string()},
         "--out " + (file / "sub").string() + ": cannot be made, since " + file.string() + " is not a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<std::string> args = c.args;
        if (std::find(args.begin(), args.end(), "--resources") == args.end())
            args.insert(args.end(), {"--resources", ARV_TEST_RESOURCES});
        if (std::find(args.begin(), args.end(), "--out") == args.end()) args.insert(args.end(), {"--out", Out().string()});
        ExpectRefused(Arviewer(args, kTimeLimitSeconds), c.message);
    }
}

}  // namespace
}  // namespace arviewertest
