// Scroll views: the returned position is kept inside the content, dragging
// the content scrolls it, bars show only when the content needs them, and
// controls inside are hit at their scrolled place.

#include "tests/platform/engine/gui/GuiTestSupport.h"

namespace guitest {
namespace {

using engine::GUI;
using engine::GUILayout;

// An area of 200 x 100 holding a scroll view of the same size whose content
// is `rows` rows 60 high.
class GuiScrollViewTest : public GuiTest {
protected:
    void Draw(int rows = 5) {
        GUILayout::BeginArea(Rect(0, 0, 200, 100));
        position = GUILayout::BeginScrollView(position, GUILayout::Width(200), GUILayout::Height(100));
        for (int i = 0; i < rows; ++i) GUILayout::Label("row", GUILayout::Height(60));
        if (GUI::Button(Rect(0, 60, 100, 60), "in row 2")) ++clicks;
        GUILayout::EndScrollView();
        GUILayout::EndArea();
    }
    unsigned BarTexture() { return NameOf(engine::GUISkin::BuiltIn()->verticalScrollbar().normal.background); }
    Vector2 position;
    int clicks = 0;
};

struct ReturnCase {
    const char* name;
    Vector2 given;
    Vector2 returned;
};

class GuiScrollReturns : public GuiScrollViewTest, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(GuiScrollReturns, PositionIsKeptInsideTheContent) {
    // Content 300 high in a view 100 high: y from 0 to 200. The rows fit the
    // width (less the bar), so x stays 0.
    position = GetParam().given;
    Pass(EventType::Layout, {}, [&] { Draw(); });
    position = GetParam().given;
    Pass(EventType::Repaint, {}, [&] { Draw(); });
    EXPECT_FLOAT_EQ(position.x, GetParam().returned.x);
    EXPECT_FLOAT_EQ(position.y, GetParam().returned.y);
}

INSTANTIATE_TEST_SUITE_P(ScrollView, GuiScrollReturns,
                         ::testing::Values(ReturnCase{"top", {0, 0}, {0, 0}},
                                           ReturnCase{"middle", {0, 50}, {0, 50}},
                                           ReturnCase{"past the end", {0, 1000}, {0, 200}},
                                           ReturnCase{"negative", {-5, -5}, {0, 0}},
                                           ReturnCase{"sideways without room", {30, 0}, {0, 0}}),
                         CaseName<ReturnCase>);

TEST_F(GuiScrollViewTest, DraggingTheContentScrollsWithThePointer) {
    Frame([&] { Draw(); }, {150, 80}, {EventType::MouseDown});  // below the button: no control
    Frame([&] { Draw(); }, {150, 50}, {EventType::MouseDrag});
    EXPECT_FLOAT_EQ(position.y, 30);
    Frame([&] { Draw(); }, {150, -400}, {EventType::MouseDrag});
    EXPECT_FLOAT_EQ(position.y, 200) << "kept at the end";
    Frame([&] { Draw(); }, {150, -400}, {EventType::MouseUp});
    Frame([&] { Draw(); }, {150, 0}, {EventType::MouseDrag});  // released: no longer scrolls
    EXPECT_FLOAT_EQ(position.y, 200);
}

TEST_F(GuiScrollViewTest, ControlsInsideAreHitAtTheirScrolledPlace) {
    position = Vector2(0, 60);  // row 2 now at the top of the view
    Frame([&] { Draw(); }, {50, 30}, {EventType::MouseDown});
    Frame([&] { Draw(); }, {50, 30}, {EventType::MouseUp});
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(position.y, 60) << "a press a control took does not scroll";

    position = Vector2(0, 0);  // row 2 at 60..120, cut by the view at 100
    Frame([&] { Draw(); }, {50, 30}, {EventType::MouseDown});
    Frame([&] { Draw(); }, {50, 30}, {EventType::MouseUp});
    EXPECT_EQ(clicks, 1);
}

TEST_F(GuiScrollViewTest, BarShowsOnlyWhenTheContentIsTaller) {
    Frame([&] { Draw(5); });
    EXPECT_EQ(QuadsShowing(BarTexture()).size(), 1u);
    Frame([&] { Draw(1); });
    EXPECT_TRUE(QuadsShowing(BarTexture()).empty());
}

TEST_F(GuiScrollViewTest, ContentIsClippedToTheView) {
    engine::GUIStyle style;
    style.normal.background = Swatch(9, 9, 9);
    position = Vector2(0, 10);
    Frame([&] {
        position = GUILayout::BeginScrollView(position, GUILayout::Width(200), GUILayout::Height(100));
        GUILayout::Label("row", GUILayout::Height(300));
        GUI::Box(Rect(0, 0, 50, 50), "", style);
        GUILayout::EndScrollView();
    });
    const auto& commands = engine::GUIPassRunner::RepaintList().commands;
    const auto box = std::find_if(commands.begin(), commands.end(), [&](const auto& c) {
        const auto* q = std::get_if<engine::render::QuadCommand>(&c.content);
        return q && q->texture == NameOf(style.normal.background);
    });
    ASSERT_NE(box, commands.end());
    EXPECT_FLOAT_EQ(std::get<engine::render::QuadCommand>(box->content).rect.y, -10);
    ASSERT_TRUE(box->clip.has_value());
    EXPECT_FLOAT_EQ(box->clip->y, 0);
    EXPECT_FLOAT_EQ(box->clip->height, 100);
    EXPECT_FLOAT_EQ(box->clip->width, 192) << "the view less the built-in bar's 8 pixels";
}

}  // namespace
}  // namespace guitest
