// Toggles: the value flips in the event that completes a press, and the
// state drawn follows the value and the held pointer.

#include "tests/platform/engine/gui/GuiTestSupport.h"

namespace guitest {
namespace {

using engine::GUI;
using engine::GUIStyle;

// Covers y from 100 to 160 over a width of 480, so kInside at y 130 is on the toggle and kOutside
// at y 400 is below it.
const Rect kToggle(0, 100, 480, 60);
const Vector2 kInside(240, 130);
const Vector2 kOutside(240, 400);

class GuiToggleTest : public GuiTest {
protected:
    // Gives each state its own swatch and a text colour to match, so a test can tell from either
    // the quad or the text which state was drawn.
    void SetUp() override {
        GuiTest::SetUp();
        style = std::make_shared<GUIStyle>();
        style->normal = {Swatch(255, 0, 0), engine::Color(1, 0, 0)};
        style->active = {Swatch(0, 255, 0), engine::Color(0, 1, 0)};
        style->onNormal = {Swatch(0, 0, 255), engine::Color(0, 0, 1)};
    }
    // Draws the toggle as a caller keeping its value does; counts the
    // events in which the returned value differed from the one given.
    void Draw() {
        const bool next = GUI::Toggle(kToggle, value, "Sound", style);
        if (next != value) ++flips;
        // Stored at once, so the Repaint pass that follows the release in the same frame already
        // draws the new value.
        value = next;
    }
    // Which state's background the last Repaint showed.
    std::string Shown() {
        const std::pair<const char*, engine::Ref<engine::Texture2D>> states[] = {
            {"normal", style->normal.background},
            {"active", style->active.background},
            {"onNormal", style->onNormal.background}};
        // Joins the names of all states found. If two backgrounds were drawn the result would be
        // something like "normalactive", and if none were, empty; both fail the comparison with a
        // single name.
        std::string shown;
        for (const auto& [name, texture] : states)
            if (!QuadsShowing(NameOf(texture)).empty()) shown += name;
        return shown;
    }
    std::shared_ptr<GUIStyle> style;
    bool value = false;
    int flips = 0;
};

// Starting from false, three presses give true, false, true. The value is checked between press
// and release as well, where it must still be the old one, !expected.
TEST_F(GuiToggleTest, EachCompletedPressFlipsTheValueOnce) {
    for (const bool expected : {true, false, true}) {
        Frame([&] { Draw(); }, kInside, {EventType::MouseDown});
        EXPECT_EQ(value, !expected) << "a press that is only down changes nothing";
        Frame([&] { Draw(); }, kInside, {EventType::MouseUp});
        EXPECT_EQ(value, expected);
    }
    EXPECT_EQ(flips, 3);
}

// The press is taken by the toggle but released at y 400, so it ends without a flip.
TEST_F(GuiToggleTest, ReleasedOutsideKeepsTheValue) {
    Frame([&] { Draw(); }, kInside, {EventType::MouseDown});
    Frame([&] { Draw(); }, kOutside, {EventType::MouseUp});
    EXPECT_FALSE(value);
    EXPECT_EQ(flips, 0);
}

struct StateCase {
    const char* name;
    bool value;
    std::vector<std::pair<EventType, Vector2>> before;  // frames with one input each
    const char* shown;
    engine::Color textColor;
};

class GuiToggleStates : public GuiToggleTest, public ::testing::WithParamInterface<StateCase> {};

// Calls Toggle directly and ignores its result, unlike Draw, so the value stays as the case gives
// it and only the pointer's history can change the state shown.
TEST_P(GuiToggleStates, DrawTheStateOfValueAndPointer) {
    const StateCase& c = GetParam();
    value = c.value;
    // Cases without input are drawn with the pointer away from the toggle; otherwise the Repaint
    // pass uses the place of the last input.
    Vector2 pointer = kOutside;
    for (const auto& [type, at] : c.before) {
        pointer = at;
        Pass(EventType::Layout, at, [&] { GUI::Toggle(kToggle, value, "Sound", style); });
        Pass(type, at, [&] { GUI::Toggle(kToggle, value, "Sound", style); });
    }
    Pass(EventType::Repaint, pointer, [&] { GUI::Toggle(kToggle, value, "Sound", style); });
    EXPECT_EQ(Shown(), c.shown);
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_FLOAT_EQ(texts[0].color.r, c.textColor.r);
    EXPECT_FLOAT_EQ(texts[0].color.g, c.textColor.g);
    EXPECT_FLOAT_EQ(texts[0].color.b, c.textColor.b);
}

// Active needs a held press and the pointer on the toggle together, and then wins over the value.
// Dragged off, an on toggle goes back to onNormal; a lone MouseUp inside, with no press before it,
// shows normal.
INSTANTIATE_TEST_SUITE_P(
    Toggle, GuiToggleStates,
    ::testing::Values(
        StateCase{"off", false, {}, "normal", engine::Color(1, 0, 0)},
        StateCase{"on", true, {}, "onNormal", engine::Color(0, 0, 1)},
        StateCase{"held while off", false, {{EventType::MouseDown, kInside}}, "active", engine::Color(0, 1, 0)},
        StateCase{"held while on", true, {{EventType::MouseDown, kInside}}, "active", engine::Color(0, 1, 0)},
        StateCase{"held but dragged off",
                  true,
                  {{EventType::MouseDown, kInside}, {EventType::MouseDrag, kOutside}},
                  "onNormal",
                  engine::Color(0, 0, 1)},
        StateCase{"pointer over but not held", false, {{EventType::MouseUp, kInside}}, "normal",
                  engine::Color(1, 0, 0)}),
    CaseName<StateCase>);

// In the second frame the pointer is still on the button, but the release comes before the Repaint
// pass, so the button is already drawn as normal.
TEST_F(GuiToggleTest, ButtonShowsActiveOnlyWhileHeld) {
    auto draw = [&] { GUI::Button(kToggle, "Go", style); };
    Frame(draw, kInside, {EventType::MouseDown});
    EXPECT_EQ(Shown(), "active");
    Frame(draw, kInside, {EventType::MouseUp});
    EXPECT_EQ(Shown(), "normal");
}

}  // namespace
}  // namespace guitest
