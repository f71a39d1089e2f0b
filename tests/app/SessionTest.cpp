#include <gtest/gtest.h>

#include "app/arviewer/Session.h"
#include "app/arviewer/Timeline.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"

namespace arviewer {
namespace {

TEST(SessionTest, ReadsEveryEventKindWithItsValues) {
    const Session s = ParseSession(R"({
      "screen": { "width": 750, "height": 1334, "dpi": 326, "orientation": 3 },
      "platform": 11, "frameRate": 30, "duration": 20,
      "kit": { "startAt": 0.5, "initError": 7, "refuse": ["SetFocusMode", "StartCamera"] },
      "events": [
        { "at": 1, "tap": [10, 20] }, { "at": 1, "doubleTap": [1, 2] },
        { "at": 2, "pointerDown": [3, 4], "hold": 0.5 }, { "at": 2, "pointerUp": [3, 4] },
        { "at": 2.5, "drag": [[5, 6], [7, 8]], "hold": 0.25 },
        { "at": 3, "key": "escape", "hold": 1.5 }, { "at": 4, "button": "Cancel" },
        { "at": 5, "target": "Poster", "status": 4 },
        { "at": 6, "camera": { "position": [0, 1, 2], "lookAt": [3, 4, 5] } },
        { "at": 7, "appPause": true }, { "at": 8, "movie": "exitFullscreen" },
        { "at": 9, "snapshot": "menu-1" }, { "at": 10, "quit": true } ] })",
                                   "s.json");
    EXPECT_EQ(s.width, 750);
    EXPECT_EQ(s.orientation, 3);
    EXPECT_EQ(s.platform, 11);
    EXPECT_FLOAT_EQ(s.frameRate, 30);
    EXPECT_FLOAT_EQ(s.kit.startAt, 0.5f);
    EXPECT_EQ(s.kit.initError, 7);
    EXPECT_EQ(s.kit.refusedCameraCalls, (std::vector<std::string>{"SetFocusMode", "StartCamera"}));
    ASSERT_EQ(s.events.size(), 13u);
    const std::vector<EventKind> kinds = {EventKind::Tap, EventKind::DoubleTap, EventKind::PointerDown,
                                          EventKind::PointerUp, EventKind::Drag, EventKind::Key,
                                          EventKind::Button, EventKind::Target, EventKind::Camera,
                                          EventKind::AppPause, EventKind::Movie, EventKind::Snapshot,
                                          EventKind::Quit};
    for (std::size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(s.events[i].kind, kinds[i]) << i;
    EXPECT_FLOAT_EQ(s.events[0].point.y, 20);
    EXPECT_FLOAT_EQ(s.events[2].hold, 0.5f);
    EXPECT_FLOAT_EQ(s.events[4].point.x, 5);
    EXPECT_FLOAT_EQ(s.events[4].to.y, 8);
    EXPECT_FLOAT_EQ(s.events[4].hold, 0.25f);
    EXPECT_EQ(s.events[7].name, "Poster");
    EXPECT_EQ(s.events[7].status, 4);
    EXPECT_FLOAT_EQ(s.events[8].lookAt.z, 5);
    EXPECT_EQ(s.events[10].name, "exitFullscreen");
}

TEST(SessionTest, ADragNeedsTwoPointsOnTheScreenAndItsTime) {
    struct Case {
        const char* event;
        const char* message;
    };
    const std::vector<Case> cases = {
        {R"("drag": [[1, 2], [3, 4]])", "s.json: events[0]: a \"drag\" event needs \"hold\" (seconds)"},
        {R"("drag": [1, 2], "hold": 1)", "s.json: events[0].drag[0]: expected [x, y] with two numbers"},
        {R"("drag": [[1, 2]], "hold": 1)", "s.json: events[0].drag: expected [[x0, y0], [x1, y1]]"},
        {R"("drag": [[1, 2], [3, 4], [5, 6]], "hold": 1)", "s.json: events[0].drag: expected [[x0, y0], [x1, y1]]"},
        {R"("drag": [[1, 2], [3, "y"]], "hold": 1)", "s.json: events[0].drag[1]: expected [x, y] with two numbers"},
        {R"("drag": [[1, 2], [3, 5000]], "hold": 1)",
         "s.json: events[0].drag[1]: the point [3, 5000] lies outside the screen"},
        {R"("drag": [[-1, 2], [3, 4]], "hold": 1)", "s.json: events[0].drag[0]: the point [-1, 2] lies outside the screen"},
        {R"("drag": [[1, 2], [3, 4]], "hold": 0)", "s.json: events[0].hold: expected seconds above 0"},
    };
    for (const auto& c : cases) {
        try {
            ParseSession(std::string(R"({"events": [{"at": 1, )") + c.event + "}]}", "s.json");
            ADD_FAILURE() << c.event << ": accepted";
        } catch (const SessionError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

TEST(SessionTest, WithoutADurationTheRunEndsOneSecondAfterTheLastEventEnds) {
    // A hold counts towards the event's end: 2 + 1.5 + 1 = 4.5 s. With no events, only the one
    // second is left.
    EXPECT_FLOAT_EQ(ParseSession(R"({"events": [{"at": 2, "key": "escape", "hold": 1.5}]})", "s.json").duration, 4.5f);
    EXPECT_FLOAT_EQ(ParseSession("{}", "s.json").duration, 1.0f);
}

// A point lies on the screen in the session's orientation: landscape swaps
// the portrait sides, auto-rotation starts in portrait.
TEST(SessionTest, PointsLieOnTheScreenInItsOrientation) {
    struct Case {
        int orientation;
        const char* point;
        bool onScreen;
    };
    for (const auto& c : {Case{1, "[1080, 1920]", true}, Case{1, "[1900, 10]", false}, Case{2, "[10, 1900]", true},
                          Case{3, "[1900, 10]", true}, Case{4, "[10, 1900]", false}, Case{5, "[1900, 10]", false}}) {
        const std::string json = R"({"screen": {"orientation": )" + std::to_string(c.orientation) +
                                 R"(}, "events": [{"at": 1, "pointerUp": )" + c.point + "}]}";
        if (c.onScreen) EXPECT_NO_THROW(ParseSession(json, "s.json")) << json;
        else EXPECT_THROW(ParseSession(json, "s.json"), SessionError) << json;
    }
}

TEST(SessionTest, SceneChecksNameTheEventAndWhatTheSceneHas) {
    const Session s = ParseSession(R"({"events": [{"at": 0, "target": "Poster", "status": 3},
                                                 {"at": 1, "target": "Mural", "status": 3}]})",
                                   "s.json");
    SceneFacts scene;
    scene.targetNames = {"Poster", "Box"};
    try {
        CheckSessionAgainstScene(s, scene);
        FAIL() << "a target the scene lacks must be refused";
    } catch (const SessionError& e) {
        // The index counts from zero, so the second event is events[1]; the first passes because
        // the scene has a Poster.
        EXPECT_STREQ(e.what(), "s.json: events[1].target: the scene has no target \"Mural\" (it has: Poster, Box)");
    }
    const Session camera = ParseSession(R"({"events": [{"at": 0, "camera": {"position": [0,1,0], "lookAt": [0,0,0]}}]})",
                                        "c.json");
    // A camera event needs a camera rig, which SceneFacts lacks until the flag is set.
    EXPECT_THROW(CheckSessionAgainstScene(camera, scene), SessionError);
    scene.hasCameraRig = true;
    EXPECT_NO_THROW(CheckSessionAgainstScene(camera, scene));
}

// The timeline's frames, read back through the engine's input state.
class TimelineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::Screen::Configure(320, 480, 160);
    }
    void TearDown() override { engine::Engine::Reset(); }

    // For each frame: 'D' pointer down this frame, 'U' up, 'K' escape held, '.' nothing.
    static std::string Run(const Session& s, int frames) {
        Timeline timeline(s, {});
        std::string seen;
        // Declared outside the loop because the Input hook captures it by reference and must see
        // the current frame number. Both hooks refer to locals of this call, so engine frames may
        // run only until it returns.
        int frame = 0;
        engine::Engine::SetHook(engine::FrameHook::Input, [&] { timeline.RunFrame(frame); });
        engine::Engine::SetHook(engine::FrameHook::KitUpdate, [&] {
            // Each frame adds exactly one letter, and a pointer press or release hides a held key.
            if (engine::Input::GetMouseButtonDown(0)) seen += 'D';
            else if (engine::Input::GetMouseButtonUp(0)) seen += 'U';
            else if (engine::Input::GetKey(engine::KeyCode::Escape)) seen += 'K';
            else seen += '.';
        });
        for (frame = 0; frame < frames; ++frame) engine::Engine::RunFrame();
        return seen;
    }
};

TEST_F(TimelineTest, TapsHoldsAndDoubleTapsFallOnTheirFrames) {
    struct Case {
        const char* name;
        const char* events;
        const char* frames;
    };
    // At 10 frames per second, frame n stands at n / 10 s, and an event falls on the first frame
    // not before its time: 0.11 s goes to frame 2. The second tap of the double tap, due at 0.15
    // s, also lands on frame 2, just after the first one's release on frame 1.
    const std::vector<Case> cases = {
        {"tap on a frame time", R"([{"at": 0.1, "tap": [1, 1]}])", ".DU....."},
        {"tap between frames goes to the next", R"([{"at": 0.11, "tap": [1, 1]}])", "..DU...."},
        {"double tap 150 ms apart", R"([{"at": 0, "doubleTap": [1, 1]}])", "DUDU...."},
        {"held pointer", R"([{"at": 0, "pointerDown": [1, 1], "hold": 0.3}])", "D..U...."},
        {"held key", R"([{"at": 0.1, "key": "escape", "hold": 0.2}])", ".KK....."},
    };
    for (const auto& c : cases) {
        // The framework calls this once per test, so each further case needs its own call to start
        // from a reset engine.
        SetUp();
        const Session s = ParseSession(std::string(R"({"frameRate": 10, "events": )") + c.events + "}", "t.json");
        EXPECT_EQ(Run(s, 8), c.frames) << c.name;
    }
}

TEST_F(TimelineTest, ADragMovesAHeldPointerEvenlyAndLiftsItWhereItArrived) {
    const Session s = ParseSession(R"({"frameRate": 10, "events": [{"at": 0.1, "drag": [[0, 400], [40, 320]], "hold": 0.4}]})",
                                   "t.json");
    Timeline timeline(s, {});
    int frame = 0;
    std::vector<std::string> seen;
    engine::Engine::SetHook(engine::FrameHook::Input, [&] { timeline.RunFrame(frame); });
    engine::Engine::SetHook(engine::FrameHook::KitUpdate, [&] {
        const auto p = engine::Input::mousePosition();
        const char* what = engine::Input::GetMouseButtonDown(0) ? "down"
                           : engine::Input::GetMouseButtonUp(0) ? "up"
                           : engine::Input::GetMouseButton(0)   ? "held"
                                                                : "free";
        seen.push_back(std::string(what) + " " + std::to_string(static_cast<int>(p.x)) + "," +
                       std::to_string(static_cast<int>(480 - p.y)));
    });
    for (frame = 0; frame < 8; ++frame) engine::Engine::RunFrame();
    EXPECT_EQ(seen, (std::vector<std::string>{"free 0,480", "down 0,400", "held 10,380", "held 20,360", "held 30,340",
                                              "held 40,320", "up 40,320", "free 40,320"}));
}

TEST_F(TimelineTest, PointsFromTheTopLeftBecomeEnginePointsFromTheBottomLeft) {
    const Session s = ParseSession(R"({"frameRate": 10, "events": [{"at": 0, "tap": [100, 80]}]})", "t.json");
    Run(s, 1);
    EXPECT_FLOAT_EQ(engine::Input::mousePosition().x, 100);
    // The screen is 480 high, so 80 from the top is 480 - 80 = 400 from the bottom.
    EXPECT_FLOAT_EQ(engine::Input::mousePosition().y, 400);
}

}  // namespace
}  // namespace arviewer
