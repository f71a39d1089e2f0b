// Press completion: a button reports true only in the event in which a
// press that went down on it goes up on it.

#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/ScriptBehaviour.h"
#include "tests/platform/engine/gui/GuiTestSupport.h"

namespace guitest {
namespace {

using engine::GUI;

struct Step {
    EventType type;
    Vector2 pointer;
};

// One button press told as a series of frames. `completedAtStep` is an index into `steps`, counted
// from 0.
struct PressCase {
    const char* name;
    std::vector<Step> steps;
    int completedAtStep;  // -1: never
};

// Covers x from 100 up to 300 and y from 100 up to 180, with 300 and 180 themselves outside; the
// edge cases below depend on these numbers.
const Rect kButton(100, 100, 200, 80);

class GuiPressCases : public GuiTest, public ::testing::WithParamInterface<PressCase> {};

// Runs each step as a frame of its own, so the press has to be remembered from one frame to the
// next.
TEST_P(GuiPressCases, CompletesOnlyWhenDownAndUpAreOnTheSameControl) {
    const PressCase& c = GetParam();
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const Step& s = c.steps[i];
        // Starts again at each step and adds up over all passes of the frame, so a button that
        // reported true in two passes would give 2 and fail.
        int completions = 0;
        Frame([&] { completions += GUI::Button(kButton, "OK") ? 1 : 0; }, s.pointer, {s.type});
        EXPECT_EQ(completions, static_cast<int>(i) == c.completedAtStep ? 1 : 0) << c.name << ", step " << i;
    }
}

// The two drag cases show that leaving the button does not cancel the press: only the place of the
// release counts. Going to (400, 400) and back to (200, 150) completes at step 3, while letting go
// at (400, 400) completes nothing.
INSTANTIATE_TEST_SUITE_P(
    Button, GuiPressCases,
    ::testing::Values(
        PressCase{"down and up inside", {{EventType::MouseDown, {150, 120}}, {EventType::MouseUp, {160, 130}}}, 1},
        PressCase{"up outside", {{EventType::MouseDown, {150, 120}}, {EventType::MouseUp, {350, 130}}}, -1},
        PressCase{"down outside, up inside",
                  {{EventType::MouseDown, {50, 120}}, {EventType::MouseUp, {150, 120}}}, -1},
        PressCase{"dragged out and back",
                  {{EventType::MouseDown, {150, 120}},
                   {EventType::MouseDrag, {400, 400}},
                   {EventType::MouseDrag, {200, 150}},
                   {EventType::MouseUp, {200, 150}}},
                  3},
        PressCase{"dragged out, released out",
                  {{EventType::MouseDown, {150, 120}},
                   {EventType::MouseDrag, {400, 400}},
                   {EventType::MouseUp, {400, 400}}},
                  -1},
        PressCase{"right and bottom edges are outside",
                  {{EventType::MouseDown, {300, 180}}, {EventType::MouseUp, {300, 180}}}, -1},
        PressCase{"left and top edges are inside",
                  {{EventType::MouseDown, {100, 100}}, {EventType::MouseUp, {100, 100}}}, 1},
        PressCase{"a second release completes nothing",
                  {{EventType::MouseDown, {150, 120}},
                   {EventType::MouseUp, {150, 120}},
                   {EventType::MouseUp, {150, 120}}},
                  1}),
    CaseName<PressCase>);

class GuiOverlapTest : public GuiTest {
protected:
    // A box first (it takes no input), then two buttons overlapping in
    // (100..200, 100..200).
    void DrawAll() {
        GUI::Box(Rect(0, 0, 480, 800), "");
        if (GUI::Button(Rect(0, 0, 200, 200), "first")) ++first;
        if (GUI::Button(Rect(100, 100, 200, 200), "second")) ++second;
    }
    // Press and release go into separate frames, and everything is drawn in both, since a control
    // sees an event only when its call is made in that pass.
    void Tap(Vector2 down, Vector2 up) {
        Frame([&] { DrawAll(); }, down, {EventType::MouseDown});
        Frame([&] { DrawAll(); }, up, {EventType::MouseUp});
    }
    int first = 0;
    int second = 0;
};

// (150, 150) lies in both buttons, 0 to 200 and 100 to 300. The box drawn before them covers the
// point too and must not take the press.
TEST_F(GuiOverlapTest, TheFirstControlDrawnTakesThePress) {
    Tap({150, 150}, {150, 150});
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

// (50, 50) is only in the first button and (250, 250) only in the second, so the release finds a
// button that never had the press.
TEST_F(GuiOverlapTest, ReleaseOverAnotherControlCompletesNeither) {
    Tap({50, 50}, {250, 250});
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    Tap({250, 250}, {250, 250});  // the pointer was let go: a new press works
    EXPECT_EQ(second, 1);
}

// Through the frame loop: the runner turns the engine's bottom-left pointer
// into the GUI's top-left one and sends the press and the release.
class ButtonBehaviour : public engine::ScriptBehaviour {
public:
    // Counts over all passes, so a count of 1 in the tests means that exactly one pass reported
    // the click.
    void OnGUI() override {
        if (GUI::Button(Rect(0, 0, 100, 50), "top-left")) ++clicks;
    }
    int clicks = 0;
};

class GuiFramePressTest : public GuiTest {
protected:
    // Spends the start frame here, so the tests' injected input falls in frames where the
    // behaviour is already running.
    void SetUp() override {
        GuiTest::SetUp();
        behaviour = engine::GameObject::Create("Host")->AddComponent<ButtonBehaviour>();
        engine::Engine::RunFrame();  // Start
    }
    engine::Ref<ButtonBehaviour> behaviour;
};

TEST_F(GuiFramePressTest, PressAndReleaseInLaterFramesClickAtTheTopLeft) {
    // 800 - 25 is 775 with y up, which becomes 25 from the top and falls inside the button's 0 to
    // 50.
    engine::Input::InjectPointerDown({50, 800 - 25});  // engine convention: y up
    engine::Engine::RunFrame();
    EXPECT_EQ(behaviour->clicks, 0);
    engine::Input::InjectPointerUp({50, 800 - 25});
    engine::Engine::RunFrame();
    EXPECT_EQ(behaviour->clicks, 1);
}

// The reverse of the test above: 25 with y up is 775 from the top, far below the button. Without
// the flip this press would click.
TEST_F(GuiFramePressTest, PressAtTheBottomLeftMissesATopLeftButton) {
    engine::Input::InjectPointerDown({50, 25});
    engine::Engine::RunFrame();
    engine::Input::InjectPointerUp({50, 25});
    engine::Engine::RunFrame();
    EXPECT_EQ(behaviour->clicks, 0);
}

TEST_F(GuiFramePressTest, PressAndReleaseInOneFrameClickOnce) {
    engine::Input::InjectPointerDown({50, 790});
    engine::Input::InjectPointerUp({50, 790});
    engine::Engine::RunFrame();
    // A further frame without input, to show that the finished click is not reported again.
    engine::Engine::RunFrame();
    EXPECT_EQ(behaviour->clicks, 1);
}

TEST_F(GuiFramePressTest, DragOutAndBackAcrossFramesStillClicks) {
    engine::Input::InjectPointerDown({50, 790});
    engine::Engine::RunFrame();
    // This is (300, 500) in GUI coordinates, off the button; the later (60, 780) is (60, 20), on
    // it again. The press must survive the frame spent outside.
    engine::Input::InjectPointerMove({300, 300});
    engine::Engine::RunFrame();
    engine::Input::InjectPointerMove({60, 780});
    engine::Engine::RunFrame();
    engine::Input::InjectPointerUp({60, 780});
    engine::Engine::RunFrame();
    EXPECT_EQ(behaviour->clicks, 1);
}

}  // namespace
}  // namespace guitest
