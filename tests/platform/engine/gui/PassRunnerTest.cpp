// The passes of a frame: which events are sent, that only Repaint draws, and
// that every OnGUI call starts clean even after one that failed.

#include "platform/engine/Exceptions.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/ObjectStore.h"
#include "platform/engine/ScriptBehaviour.h"
#include "platform/engine/gui/GUIEvent.h"
#include "tests/platform/engine/gui/GuiTestSupport.h"

namespace guitest {
namespace {

using engine::GUI;
using engine::GUILayout;
using engine::GUIUtility;
using engine::Input;

// Keeps the type of the current event on each OnGUI call, so `seen` lists the passes in the order
// they were sent. The box gives the Repaint pass something to draw, which OnlyTheRepaintPassDraws
// counts.
class EventRecorder : public engine::ScriptBehaviour {
public:
    void OnGUI() override {
        seen.push_back(engine::GUIEvent::current().type);
        GUI::Box(Rect(0, 0, 10, 10), "box");
    }
    std::vector<EventType> seen;
};

struct FrameCase {
    const char* name;
    std::function<void()> input;  // injected before the second frame
    std::vector<EventType> passes;
};

class GuiFramePasses : public GuiTest, public ::testing::WithParamInterface<FrameCase> {};

// Both set-up frames run before the case's input is injected, so the third frame differs from an
// idle one only by that input. The comparison is of the whole list, so an extra, missing or
// reordered pass fails the case.
TEST_P(GuiFramePasses, SendLayoutPointerEventsAndRepaint) {
    auto recorder = engine::GameObject::Create("R")->AddComponent<EventRecorder>();
    Input::InjectPointerMove({10, 10});
    engine::Engine::RunFrame();  // Start
    engine::Engine::RunFrame();  // settles the pointer
    // Drops the events of the set-up frames; without this the list would start with their Layout
    // and Repaint.
    recorder->seen.clear();
    GetParam().input();
    engine::Engine::RunFrame();
    EXPECT_EQ(recorder->seen, GetParam().passes);
}

INSTANTIATE_TEST_SUITE_P(
    Runner, GuiFramePasses,
    ::testing::Values(
        FrameCase{"no input", [] {}, {EventType::Layout, EventType::Repaint}},
        FrameCase{"pointer down", [] { Input::InjectPointerDown({10, 10}); },
                  {EventType::Layout, EventType::MouseDown, EventType::Repaint}},
        FrameCase{"tap within the frame",
                  [] {
                      // Press and release are both queued before one frame runs. Each must still
                      // get its own pass, in this order, or a tap shorter than a frame would be
                      // lost.
                      Input::InjectPointerDown({10, 10});
                      Input::InjectPointerUp({10, 10});
                  },
                  {EventType::Layout, EventType::MouseDown, EventType::MouseUp, EventType::Repaint}},
        FrameCase{"moved without a press", [] { Input::InjectPointerMove({50, 50}); },
                  {EventType::Layout, EventType::Repaint}}),
    CaseName<FrameCase>);

// A drag is sent for movement, not for holding: the still frame gives Layout and Repaint, and the
// moved one gives Layout, MouseDrag and Repaint, five entries in all.
TEST_F(GuiTest, HeldPointerThatMovesSendsOneDragPerFrame) {
    auto recorder = engine::GameObject::Create("R")->AddComponent<EventRecorder>();
    engine::Engine::RunFrame();
    Input::InjectPointerDown({10, 10});
    engine::Engine::RunFrame();
    // Forgets the start frame and the frame of the press, whose MouseDown is not part of what is
    // compared.
    recorder->seen.clear();
    engine::Engine::RunFrame();  // held still
    Input::InjectPointerMove({10, 40});
    engine::Engine::RunFrame();  // held and moved
    EXPECT_EQ(recorder->seen, (std::vector<EventType>{EventType::Layout, EventType::Repaint, EventType::Layout,
                                                      EventType::MouseDrag, EventType::Repaint}));
}

TEST_F(GuiTest, OnlyTheRepaintPassDraws) {
    auto recorder = engine::GameObject::Create("R")->AddComponent<EventRecorder>();
    engine::Engine::RunFrame();
    Input::InjectPointerDown({10, 10});
    Input::InjectPointerUp({10, 10});
    engine::Engine::RunFrame();
    // The first frame sends Layout and Repaint, the second Layout, MouseDown, MouseUp and Repaint.
    // Box is therefore called six times, yet the list below holds the two commands of one call:
    // the other passes add nothing, and the first frame's Repaint is not kept.
    ASSERT_EQ(recorder->seen.size(), 2u + 4u);
    EXPECT_EQ(engine::GUIPassRunner::RepaintList().commands.size(), 2u) << "one box: background and text";
}

// A behaviour that leaves everything open and fails, then one that draws.
class Failing : public engine::ScriptBehaviour {
public:
    // Notes the state it was given before changing any of it, so the two start fields tell what an
    // earlier call left behind.
    void OnGUI() override {
        // Must be read before the scaling below. If the matrix survived a failed call, this would
        // be 3 in the next pass, then 9, and so on.
        startMatrixScale = GUI::matrix()(0, 0);
        startSkin = GUI::skin();
        GUIUtility::ScaleAroundPivot(Vector2(3, 3), Vector2(0, 0));
        GUI::set_skin(skin);
        GUILayout::BeginArea(Rect(100, 100, 50, 50));
        GUILayout::BeginScrollView(Vector2(), GUILayout::Height(20));
        GUILayout::BeginHorizontal();
        // Leaves with an area, a scroll view and a horizontal group open, and with the matrix and
        // skin changed; no End call or restore runs here, so the clean-up is up to the caller.
        throw engine::NullReferenceException();
    }
    engine::Ref<engine::GUISkin> skin;
    float startMatrixScale = 0;
    engine::Ref<engine::GUISkin> startSkin;
};

class Drawing : public engine::ScriptBehaviour {
public:
    // Also reads matrix and skin first, but from the place of the next behaviour: here the values
    // would show what Failing left in the same pass.
    void OnGUI() override {
        matrixScale = GUI::matrix()(0, 0);
        skinSeen = GUI::skin();
        GUI::Box(Rect(0, 0, 10, 10), "");
        // Latches the result, because the button reports true in one pass only and the following
        // Repaint would otherwise set it back to false. Once it is true, Button is no longer
        // called.
        clicked = clicked || GUI::Button(Rect(0, 0, 10, 10), "");
    }
    float matrixScale = 0;
    engine::Ref<engine::GUISkin> skinSeen;
    bool clicked = false;
};

// Puts a failing behaviour ahead of a drawing one. The tests need A's OnGUI to run before B's in
// each pass, so keep the order of creation.
class GuiResetTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // A skin object distinct from the built-in one, so that a skin leaking out of Failing can
        // be told apart by comparing references.
        custom = engine::ObjectStore::Adopt(std::make_shared<engine::GUISkin>());
        failing = engine::GameObject::Create("A")->AddComponent<Failing>();
        // Has to be set before the first frame, since Failing's OnGUI hands it to set_skin.
        failing->skin = custom;
        drawing = engine::GameObject::Create("B")->AddComponent<Drawing>();
        engine::Engine::RunFrame();  // Start
    }
    engine::Ref<engine::GUISkin> custom;
    engine::Ref<Failing> failing;
    engine::Ref<Drawing> drawing;
};

TEST_F(GuiResetTest, TheCallAfterAFailedOneStartsClean) {
    // The frame run in SetUp has already made Failing throw; clearing the log leaves only this
    // frame's errors to count.
    engine::Debug::ClearLog();
    engine::Engine::RunFrame();
    EXPECT_FLOAT_EQ(drawing->matrixScale, 1);
    EXPECT_TRUE(drawing->skinSeen == engine::GUISkin::BuiltIn());
    const auto& commands = engine::GUIPassRunner::RepaintList().commands;
    ASSERT_FALSE(commands.empty());
    // The first command is taken to be Drawing's box. With Failing's state still in force it would
    // carry a clip, a scale of 3 or an x moved by the area's 100.
    const auto& box = commands.front();
    EXPECT_FALSE(box.clip.has_value()) << "the failed call's area and scroll view are closed";
    EXPECT_FLOAT_EQ(box.transform.scale.x, 1);
    EXPECT_FLOAT_EQ(std::get<engine::render::QuadCommand>(box.content).rect.x, 0);
    const auto errors = ErrorLines();
    ASSERT_EQ(errors.size(), 2u) << "one per pass: Layout and Repaint";
    EXPECT_NE(errors[0].find("NullReferenceException"), std::string::npos) << errors[0];
}

// Failing runs again in each pass of both frames, and its start fields hold the values of its
// latest call, so a leak from any pass to the next would have built up by now.
TEST_F(GuiResetTest, TheFailedBehaviourStartsCleanInTheNextPass) {
    engine::Engine::RunFrame();
    engine::Engine::RunFrame();
    EXPECT_FLOAT_EQ(failing->startMatrixScale, 1) << "the scaling did not compound";
    EXPECT_TRUE(failing->startSkin == engine::GUISkin::BuiltIn());
}

TEST_F(GuiResetTest, PressesStillReachControlsAfterAFailedCall) {
    // Injected positions have y up on a screen 800 high, so 795 is 5 from the top in GUI
    // coordinates, inside Drawing's 10 x 10 button.
    Input::InjectPointerDown({5, 795});
    Input::InjectPointerUp({5, 795});
    engine::Engine::RunFrame();
    EXPECT_TRUE(drawing->clicked);
}

struct MisuseCase {
    const char* name;
    std::function<void()> onGUI;
    const char* logged;
};

class GuiMisuse : public GuiTest, public ::testing::WithParamInterface<MisuseCase> {};

// The misuse runs in a Layout pass first and then in a Repaint pass with a well-formed call behind
// it, which must still be made and must draw at its own coordinates.
TEST_P(GuiMisuse, IsLoggedAndTheNextCallStartsClean) {
    engine::Debug::ClearLog();
    engine::render::DrawList afterwards;
    Pass(EventType::Layout, {}, GetParam().onGUI);
    engine::GUIPassRunner::RunPass(EventType::Repaint, {},
                                   {GetParam().onGUI, [] { GUI::Box(Rect(1, 2, 3, 4), "after"); }});
    const auto errors = ErrorLines();
    ASSERT_FALSE(errors.empty());
    // Looks at the last error, so nothing else may be logged after the expected one.
    EXPECT_NE(errors.back().find(GetParam().logged), std::string::npos) << errors.back();
    const auto texts = Texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back().text, "after");
    // The box was asked for at x 1; an area left open by the misuse at x 10 would have moved it to
    // 11.
    EXPECT_FLOAT_EQ(texts.back().rect.x, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Runner, GuiMisuse,
    ::testing::Values(
        MisuseCase{"end area without begin", [] { GUILayout::EndArea(); },
                   "ArgumentException: EndArea without a matching BeginArea"},
        MisuseCase{"wrong end",
                   [] {
                       // Leaves the area open as well as ending the wrong group. The mismatch is
                       // still the last error expected, so the open area must not add a message
                       // after it.
                       GUILayout::BeginArea(Rect(10, 10, 100, 100));
                       GUILayout::EndHorizontal();
                   },
                   "EndHorizontal without a matching BeginHorizontal (the innermost open one is BeginArea)"},
        MisuseCase{"area left open", [] { GUILayout::BeginArea(Rect(10, 10, 100, 100)); },
                   "GUI Error: OnGUI left 1 area(s), scroll view(s) or group(s) open"},
        MisuseCase{"none style", [] { GUI::Box(Rect(0, 0, 1, 1), "", std::shared_ptr<engine::GUIStyle>()); },
                   "NullReferenceException"}),
    CaseName<MisuseCase>);

// No pass is running here, so the error reaches the caller as an exception instead of being
// logged.
TEST_F(GuiTest, LayoutCallsOutsideOnGUIAreRefused) {
    EXPECT_THROW(GUILayout::Label("x"), engine::GUILayoutError);
    EXPECT_THROW(GUILayout::BeginArea(Rect(0, 0, 1, 1)), engine::GUILayoutError);
}

// Both buttons cover the same rectangle, so only the order of the calls decides between them. The
// counts add up over all six passes: one completion for the first, none for the second.
TEST_F(GuiTest, APressTakenInOneCallIsNotSeenByTheNext) {
    int first = 0, second = 0;
    auto a = [&] { first += GUI::Button(Rect(0, 0, 100, 100), "") ? 1 : 0; };
    auto b = [&] { second += GUI::Button(Rect(0, 0, 100, 100), "") ? 1 : 0; };
    for (const EventType type : {EventType::Layout, EventType::MouseDown, EventType::Repaint, EventType::Layout,
                                 EventType::MouseUp, EventType::Repaint})
        engine::GUIPassRunner::RunPass(type, {50, 50}, {a, b});
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

}  // namespace
}  // namespace guitest
