// Areas: rectangles inside are relative to the area, drawing is clipped to
// it, and presses outside the clip miss even where a control reaches.

#include "tests/platform/engine/gui/GuiTestSupport.h"

namespace guitest {
namespace {

using engine::GUI;
using engine::GUILayout;

class GuiAreaTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        style.normal.background = Swatch(1, 2, 3);
    }
    const engine::render::DrawCommand& OnlyCommand() {
        const auto& commands = engine::GUIPassRunner::RepaintList().commands;
        EXPECT_EQ(commands.size(), 1u);
        return commands.front();
    }
    engine::GUIStyle style;
};

TEST_F(GuiAreaTest, RectanglesAreRelativeToNestedAreasAndClippedToBoth) {
    Pass(EventType::Repaint, {}, [&] {
        GUILayout::BeginArea(Rect(100, 200, 300, 300));
        GUILayout::BeginArea(Rect(250, 10, 100, 100));  // reaches 50 past the outer area
        GUI::Box(Rect(5, 6, 20, 20), "", style);
        GUILayout::EndArea();
        GUILayout::EndArea();
    });
    const auto& c = OnlyCommand();
    const auto& quad = std::get<engine::render::QuadCommand>(c.content);
    EXPECT_FLOAT_EQ(quad.rect.x, 355);
    EXPECT_FLOAT_EQ(quad.rect.y, 216);
    ASSERT_TRUE(c.clip.has_value());
    EXPECT_FLOAT_EQ(c.clip->x, 350);
    EXPECT_FLOAT_EQ(c.clip->y, 210);
    EXPECT_FLOAT_EQ(c.clip->width, 50);
    EXPECT_FLOAT_EQ(c.clip->height, 100);
}

TEST_F(GuiAreaTest, AfterEndAreaRectanglesAreScreenRectanglesAgain) {
    Pass(EventType::Repaint, {}, [&] {
        GUILayout::BeginArea(Rect(100, 200, 300, 300));
        GUILayout::EndArea();
        GUI::Box(Rect(5, 6, 20, 20), "", style);
    });
    const auto& c = OnlyCommand();
    EXPECT_FLOAT_EQ(std::get<engine::render::QuadCommand>(c.content).rect.x, 5);
    EXPECT_FALSE(c.clip.has_value());
}

TEST_F(GuiAreaTest, PressesHitThroughAreaOffsetAndClip) {
    // The button reaches 20 pixels left of its area: that part is clipped
    // away and cannot be pressed.
    int clicks = 0;
    auto draw = [&] {
        GUILayout::BeginArea(Rect(100, 100, 200, 200));
        if (GUI::Button(Rect(-20, 0, 100, 40), "Wide")) ++clicks;
        GUILayout::EndArea();
    };
    struct Probe {
        Vector2 at;
        bool hit;
    };
    const Probe probes[] = {{{110, 110}, true}, {{90, 110}, false}, {{179, 139}, true}, {{185, 110}, false}};
    for (const auto& p : probes) {
        const int before = clicks;
        Frame(draw, p.at, {EventType::MouseDown});
        Frame(draw, p.at, {EventType::MouseUp});
        EXPECT_EQ(clicks > before, p.hit) << p.at.x << "," << p.at.y;
    }
}

TEST_F(GuiAreaTest, TextIsClippedToTheAreaNotToItsRectangle) {
    // A label may reach past its area (as a message box's label one unit
    // wider than its box): the text command keeps its rectangle and the
    // area's clip cuts it.
    Pass(EventType::Repaint, {}, [&] {
        GUILayout::BeginArea(Rect(0, 0, 300, 240));
        GUI::Label(Rect(1, 55, 300, 135), "message", style);
        GUILayout::EndArea();
    });
    const auto& commands = engine::GUIPassRunner::RepaintList().commands;
    ASSERT_EQ(commands.size(), 2u);
    const auto& text = std::get<engine::render::TextCommand>(commands[1].content);
    EXPECT_FLOAT_EQ(text.rect.width, 300);
    EXPECT_FLOAT_EQ(commands[1].clip->x + commands[1].clip->width, 300);
}

}  // namespace
}  // namespace guitest
