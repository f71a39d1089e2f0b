// Automatic layout: labels measured with the real font, flexible spaces
// taking what is left, word wrap within the width, and a later pass that
// asks for something the Layout pass did not see.

#include "platform/engine/text/DefaultFont.h"
#include "platform/engine/text/FontCache.h"
#include "platform/engine/text/TextLayout.h"
#include "tests/platform/engine/gui/GuiTestSupport.h"

namespace guitest {
namespace {

using engine::GUILayout;

// Fits on one line of the 400 wide area, so its label keeps its natural width.
const char* const kShort = "Hello";
// Wider than 400 at size 16, so it has to wrap; the wrapping test checks this before relying on
// it.
const char* const kLong =
    "This viewer plays a video on each picture it recognises. Point the camera at a picture to start.";

// Width of the text on one unwrapped line, in the default font at size 16. The tests expect labels
// without a style to be measured with the same face and size.
float TextWidth(const std::string& text) {
    auto face = engine::text::FontCache::Shared().Get(engine::text::DefaultFontPath(), 16);
    return engine::text::MeasureString(*face, text);
}

class GuiLayoutTest : public GuiTest {
protected:
    // Runs Layout and Repaint over `body` inside a 400 x 600 area at
    // (40, 100) and gives the text rectangles, area coordinates.
    std::vector<engine::render::Rect> Lay(const std::function<void()>& body) {
        // Frame calls this twice, for Layout and for Repaint, so the body must make the same calls
        // each time. Texts then reads just the Repaint list, which gives one entry for each label.
        auto onGUI = [&] {
            GUILayout::BeginArea(Rect(40, 100, 400, 600));
            body();
            GUILayout::EndArea();
        };
        Frame(onGUI);
        std::vector<engine::render::Rect> out;
        // Text commands hold screen rectangles; taking off the area's origin (40, 100) gives
        // values that can be compared with the 400 x 600 area directly.
        for (const auto& t : Texts()) out.push_back({t.rect.x - 40, t.rect.y - 100, t.rect.width, t.rect.height});
        return out;
    }
};

// One row of the parameterised test. The name becomes part of the test's name through CaseName,
// which turns spaces into underscores, so names must stay distinct after that.
struct RowCase {
    const char* name;
    std::vector<char> row;  // 'L' label, 'F' flexible space
    float expectedX;        // of the label, as a fraction of the room beside it
};

class GuiRowLayout : public GuiLayoutTest, public ::testing::WithParamInterface<RowCase> {};

// Builds the row from its letters and checks where the label ends up. Flexible spaces draw
// nothing, so one text is expected whatever the row holds.
TEST_P(GuiRowLayout, FlexibleSpacesShareTheWidthLeft) {
    const auto rects = Lay([&] {
        GUILayout::BeginHorizontal();
        for (const char part : GetParam().row) {
            if (part == 'L') GUILayout::Label(kShort);
            if (part == 'F') GUILayout::FlexibleSpace();
        }
        GUILayout::EndHorizontal();
    });
    ASSERT_EQ(rects.size(), 1u);
    const float w = TextWidth(kShort);
    EXPECT_NEAR(rects[0].width, w, 0.01);
    // The room beside the label is 400 - w, split evenly between the spaces. If w were 40, a label
    // between two spaces would start at 0.5 * 360 = 180, and one after a single space at 360.
    EXPECT_NEAR(rects[0].x, GetParam().expectedX * (400 - w), 0.01);
    EXPECT_NEAR(rects[0].y, 0, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Horizontal, GuiRowLayout,
                         ::testing::Values(RowCase{"label then space", {'L', 'F'}, 0},
                                           RowCase{"space then label", {'F', 'L'}, 1},
                                           RowCase{"label between spaces", {'F', 'L', 'F'}, 0.5f},
                                           RowCase{"label alone", {'L'}, 0}),
                         CaseName<RowCase>);

TEST_F(GuiLayoutTest, LongLabelWrapsToTheWidthAndGrowsInHeight) {
    const auto rects = Lay([&] {
        GUILayout::BeginHorizontal();
        GUILayout::Label(kLong);
        // The label already needs the full width, so nothing is left for this space and the label
        // must still get all 400.
        GUILayout::FlexibleSpace();
        GUILayout::EndHorizontal();
    });
    ASSERT_EQ(rects.size(), 1u);
    auto face = engine::text::FontCache::Shared().Get(engine::text::DefaultFontPath(), 16);
    EXPECT_GT(TextWidth(kLong), 400) << "the fixture needs a text wider than the area";
    EXPECT_NEAR(rects[0].width, 400, 0.01);
    // The height has to come from wrapping at the width the label was given, not from its one-line
    // size.
    EXPECT_NEAR(rects[0].height, engine::text::WrappedHeight(*face, kLong, 400), 0.01);
    // At least two lines; the slack lets a height of exactly two lines pass despite rounding.
    EXPECT_GT(rects[0].height, 2 * face->LineHeight() - 0.01);
    EXPECT_TRUE(Texts()[0].wordWrap);
}

// The wrapped label in the middle matters: the third row lands right only if the second one's
// height was worked out from its wrapped text.
TEST_F(GuiLayoutTest, ColumnStacksRowsWithoutGaps) {
    const auto rects = Lay([&] {
        GUILayout::Label(kShort);
        GUILayout::Label(kLong);
        GUILayout::Label(kShort, GUILayout::Height(50));
    });
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_NEAR(rects[1].y, rects[0].y + rects[0].height, 0.01);
    EXPECT_NEAR(rects[2].y, rects[1].y + rects[1].height, 0.01);
    EXPECT_NEAR(rects[2].height, 50, 0.01);
}

TEST_F(GuiLayoutTest, FlexibleSpaceInAColumnPushesTheRestToTheBottom) {
    const auto rects = Lay([&] {
        GUILayout::FlexibleSpace();
        GUILayout::Label(kShort, GUILayout::Height(40));
    });
    ASSERT_EQ(rects.size(), 1u);
    // The space takes 600 - 40 = 560, which puts the label against the bottom edge.
    EXPECT_NEAR(rects[0].y, 560, 0.01);
}

TEST_F(GuiLayoutTest, ScrollViewWithoutHeightTakesTheHeightLeft) {
    // Lives outside both frames and is captured by reference, as a scroll position must be kept by
    // the caller between passes.
    Vector2 position;
    Frame([&] {
        GUILayout::BeginArea(Rect(0, 0, 300, 500));
        GUILayout::Label(kShort, GUILayout::Height(100));
        position = GUILayout::BeginScrollView(position);
        GUILayout::Label(kShort, GUILayout::Height(1000));
        GUILayout::EndScrollView();
        GUILayout::EndArea();
    });
    // 1000 of content in a view of 400: the position may go to 600.
    Frame([&] {
        // Set again at the start of each pass, so the value checked below is the one the Repaint
        // pass returned. The view has 500 - 100 = 400 of height, and 5000 must be cut to 1000 -
        // 400 = 600.
        position = Vector2(0, 5000);
        GUILayout::BeginArea(Rect(0, 0, 300, 500));
        GUILayout::Label(kShort, GUILayout::Height(100));
        position = GUILayout::BeginScrollView(position);
        GUILayout::Label(kShort, GUILayout::Height(1000));
        GUILayout::EndScrollView();
        GUILayout::EndArea();
    });
    EXPECT_FLOAT_EQ(position.y, 600);
}

TEST_F(GuiLayoutTest, CallsTheLayoutPassDidNotSeeArePlacedInsteadOfFailing) {
    // The screen changes between the Layout and the Repaint pass (a press
    // in between opened another screen): the Repaint still places it.
    bool changed = false;
    // During Layout the area is empty; during Repaint it holds a row and a label for which no
    // layout was recorded.
    auto onGUI = [&] {
        GUILayout::BeginArea(Rect(0, 0, 400, 600));
        if (changed) {
            GUILayout::BeginHorizontal();
            GUILayout::Label(kShort);
            GUILayout::FlexibleSpace();
            GUILayout::EndHorizontal();
            GUILayout::Label(kLong);
        }
        GUILayout::EndArea();
    };
    // The passes are run one by one, since Frame leaves no place to change the flag between them.
    Pass(EventType::Layout, {}, onGUI);
    changed = true;
    Pass(EventType::Repaint, {}, onGUI);
    // The mismatch must not be logged as an error either.
    EXPECT_TRUE(ErrorLines().empty());
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 2u);
    // The unseen calls get the places a normal layout would give: the row's label at its natural
    // width, and the long label below it at the full 400.
    EXPECT_NEAR(texts[0].rect.x, 0, 0.01);
    EXPECT_NEAR(texts[0].rect.width, TextWidth(kShort), 0.01);
    EXPECT_NEAR(texts[1].rect.y, texts[0].rect.height, 0.01);
    EXPECT_NEAR(texts[1].rect.width, 400, 0.01);
}

TEST_F(GuiLayoutTest, LayoutLabelUsesTheCurrentSkinsLabelStyle) {
    // Taken from the skin itself, so the test still holds if the skin's label style changes.
    auto skin = engine::GUISkin::BuiltIn();
    Frame([&] { GUILayout::Label(kShort); });
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].wordWrap, skin->label().wordWrap);
    EXPECT_FLOAT_EQ(texts[0].color.r, skin->label().normal.textColor.r);
    EXPECT_EQ(texts[0].rect.x, 0) << "outside any area, the screen is the area";
}

}  // namespace
}  // namespace guitest
