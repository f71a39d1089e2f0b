/*
 * Checks how text is measured, broken into lines and placed in a rectangle. Most tests use a
 * monospaced face, so widths can be given as a number of character cells and the expected breaks
 * counted by hand. WrapLines is tested first on its own, both by general rules on a long text and
 * by a table of small cases; LayoutText is then tested for where it puts the resulting lines for
 * each anchor, with an offset and when the text is too tall.
 */
#include "platform/engine/text/TextLayout.h"
#include "tests/platform/engine/text/Fonts.h"

#include <gtest/gtest.h>

#include <sstream>

namespace engine::text {
namespace {

using testing::MonoFont;
using testing::SansFont;

// Gives exactly one char for each code point, with '?' for anything outside ASCII, so the result
// is as long as the line and can be passed to MeasureString for plain text.
std::string ToAscii(const std::u32string& codePoints) {
    std::string out;
    for (char32_t c : codePoints) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}

std::vector<std::string> LineTexts(const std::vector<TextLine>& lines) {
    std::vector<std::string> texts;
    for (const TextLine& line : lines) texts.push_back(ToAscii(line.codePoints));
    return texts;
}

// Splits on runs of whitespace, so two texts compare equal when they have the same words in the
// same order, whatever happened to the spaces between them.
std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// Members are initialised in the order of declaration, so mono has to stay above cell, which is
// measured from it.
class Layout : public ::testing::Test {
protected:
    FontFace mono{MonoFont(), 20};
    FontFace sans{SansFont(), 20};
    float cell = mono.Metrics(U'x').advance;  // every glyph of the mono face
};

TEST_F(Layout, MeasuresWithRealAdvances) {
    EXPECT_FLOAT_EQ(MeasureString(mono, "abcde"), 5 * cell);
    EXPECT_FLOAT_EQ(MeasureString(mono, ""), 0.0f);
    EXPECT_GT(MeasureString(sans, "WWWW"), MeasureString(sans, "iiii"));
    // The newline separates a line of 2 cells from one of 4; the width is the maximum of the two,
    // not their sum.
    const TextSize size = MeasureText(mono, "ab\nabcd");
    EXPECT_FLOAT_EQ(size.width, 4 * cell) << "the widest line";
    EXPECT_FLOAT_EQ(size.height, 2 * mono.LineHeight());
    // Empty text still takes up one line, although its width is zero.
    EXPECT_FLOAT_EQ(MeasureText(mono, "").height, mono.LineHeight());
}

TEST_F(Layout, LongTextWrapsGreedilyAtWordBoundaries) {
    const std::string text =
        "The options menu shows a title, a switch that shows this text again and a close "
        "button at the bottom of the screen.";
    // The width of 17.5 cells falls between two characters, so a line may hold at most 17 there.
    for (float width : {10 * cell, 17.5f * cell, 31 * cell}) {
        const std::vector<TextLine> lines = WrapLines(mono, text, width);
        ASSERT_GT(lines.size(), 1u);
        std::vector<std::string> rejoined;
        for (size_t i = 0; i < lines.size(); ++i) {
            const std::string line = ToAscii(lines[i].codePoints);
            EXPECT_LE(lines[i].width, width) << line;
            EXPECT_FLOAT_EQ(lines[i].width, MeasureString(mono, line));
            ASSERT_FALSE(line.empty());
            EXPECT_NE(line.front(), ' ') << "a break drops its space: '" << line << "'";
            EXPECT_NE(line.back(), ' ') << "a break drops its space: '" << line << "'";
            if (i + 1 < lines.size()) {
                // The wrapping is greedy if the next word could not have been added. At 10 cells,
                // "The" stands alone because "The options" needs 11.
                const std::string next = Words(ToAscii(lines[i + 1].codePoints)).front();
                EXPECT_GT(MeasureString(mono, line + " " + next), width)
                    << "'" << next << "' would still have fitted after '" << line << "'";
            }
            for (const std::string& word : Words(line)) rejoined.push_back(word);
        }
        // Lines are rejoined by words because the spaces at the breaks are gone.
        EXPECT_EQ(rejoined, Words(text)) << "no word lost, split or reordered";
    }
}

TEST_F(Layout, WordWiderThanTheWidthGetsALineOfItsOwn) {
    // The long word has 21 letters against a width of 8 cells. It is neither split nor joined with
    // its neighbours, and wrapping carries on normally after it.
    const auto lines = WrapLines(mono, "a b incomprehensibilities c d", 8 * cell);
    EXPECT_EQ(LineTexts(lines), (std::vector<std::string>{"a b", "incomprehensibilities", "c d"}));
    EXPECT_GT(lines[1].width, 8 * cell);
    // As the first word it must not leave an empty line in front of it.
    EXPECT_EQ(LineTexts(WrapLines(mono, "incomprehensibilities", 3 * cell)),
              (std::vector<std::string>{"incomprehensibilities"}));
}

// One row of the wrapping table. The width is in cells and is multiplied by the measured cell
// width in the test, so the rows don't depend on the pixel size of the font.
struct WrapCase {
    const char* name;
    const char* text;
    float widthInCells;  // 0: no width
    bool wordWrap;
    std::vector<std::string> lines;
};

// GoogleTest finds this overload by the argument's namespace and prints the case name on a failure
// instead of the raw bytes of the struct.
void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }

// Takes the parameter through WithParamInterface, since the fixture base is already Layout and
// with it the fonts and the cell width.
class WrapCases : public Layout, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(WrapCases, BreaksAsExpected) {
    const WrapCase& c = GetParam();
    EXPECT_EQ(LineTexts(WrapLines(mono, c.text, c.widthInCells * cell, c.wordWrap)), c.lines);
}

// Widths are inclusive: in ExactFit "aaa bbb" is 7 cells and stays on one line, while adding "
// ccc" would need 11. Spaces vanish only at a break made by wrapping; elsewhere they are kept,
// even at the start. Two newlines in a row leave an empty line, and empty text gives one empty
// line rather than none.
INSTANTIATE_TEST_SUITE_P(
    Texts, WrapCases,
    ::testing::Values(
        WrapCase{"ExplicitNewlines", "one\ntwo\n\nend", 40, true, {"one", "two", "", "end"}},
        WrapCase{"CarriageReturnNewline", "one\r\ntwo", 40, true, {"one", "two"}},
        WrapCase{"NoWrapKeepsLongLines", "aaa bbb ccc ddd", 5, false, {"aaa bbb ccc ddd"}},
        WrapCase{"NoWidthKeepsLongLines", "aaa bbb ccc ddd", 0, true, {"aaa bbb ccc ddd"}},
        WrapCase{"ExactFit", "aaa bbb ccc", 7, true, {"aaa bbb", "ccc"}},
        WrapCase{"InnerSpacesKept", "a  b", 10, true, {"a  b"}},
        WrapCase{"LeadingSpacesKept", "  ab", 10, true, {"  ab"}},
        WrapCase{"SpacesAtABreakDropped", "aaa    bbb", 5, true, {"aaa", "bbb"}},
        WrapCase{"TabIsASpace", "a\tb", 10, true, {"a b"}},
        WrapCase{"Empty", "", 10, true, {""}}),
    [](const ::testing::TestParamInfo<WrapCase>& param) { return std::string(param.param.name); });

TEST_F(Layout, WrappedHeightCountsLines) {
    // At 7 cells the text breaks into "aaa bbb" and "ccc"; with wrapping off it stays a single
    // line.
    EXPECT_FLOAT_EQ(WrappedHeight(mono, "aaa bbb ccc", 7 * cell), 2 * mono.LineHeight());
    EXPECT_FLOAT_EQ(WrappedHeight(mono, "aaa bbb ccc", 7 * cell, false), mono.LineHeight());
}

enum class Edge { Start, Middle, End };

// The anchor number counts row by row through a 3 by 3 grid. For example 5 = 1 * 3 + 2 is the
// middle row and the last column, so the text is centred vertically and ends at the right edge.
struct AnchorCase {
    int anchor;
    Edge horizontal;
    Edge vertical;
};

void PrintTo(const AnchorCase& c, std::ostream* os) { *os << "anchor " << c.anchor; }

class AnchorCases : public Layout, public ::testing::WithParamInterface<AnchorCase> {};

// Checks that [low, low + size) sits at `edge` of [start, start + length).
void ExpectPlaced(Edge edge, float low, float size, float start, float length, const char* axis) {
    switch (edge) {
        case Edge::Start: EXPECT_NEAR(low, start, 0.5f) << axis; break;
        // Centres are compared here, not edges, with a slightly wider tolerance than for the other
        // two cases.
        case Edge::Middle: EXPECT_NEAR(low + size / 2, start + length / 2, 1.0f) << axis; break;
        case Edge::End: EXPECT_NEAR(low + size, start + length, 0.5f) << axis; break;
    }
}

TEST_P(AnchorCases, PlacesTheTextInItsRectangle) {
    // The origin is not zero and differs between x and y, so a layout that ignored it or mixed up
    // the axes would fail.
    const TextRect rect{100, 50, 300, 200};
    const TextLayout layout =
        LayoutText(mono, "Hi there", rect, AnchorFromInt(GetParam().anchor), true);
    ASSERT_EQ(layout.lines.size(), 1u);
    const PlacedLine& line = layout.lines[0];
    EXPECT_FLOAT_EQ(line.width, 8 * cell);
    ExpectPlaced(GetParam().horizontal, line.x, line.width, rect.x, rect.width, "x");
    // The layout stores the baseline, so the top of the line is found by going up by the ascent.
    // From there the line box is one line height tall.
    const float top = line.baseline - mono.Ascent();
    ExpectPlaced(GetParam().vertical, top, mono.LineHeight(), rect.y, rect.height, "y");
}

INSTANTIATE_TEST_SUITE_P(
    AllNine, AnchorCases,
    ::testing::Values(AnchorCase{0, Edge::Start, Edge::Start}, AnchorCase{1, Edge::Middle, Edge::Start},
                      AnchorCase{2, Edge::End, Edge::Start}, AnchorCase{3, Edge::Start, Edge::Middle},
                      AnchorCase{4, Edge::Middle, Edge::Middle}, AnchorCase{5, Edge::End, Edge::Middle},
                      AnchorCase{6, Edge::Start, Edge::End}, AnchorCase{7, Edge::Middle, Edge::End},
                      AnchorCase{8, Edge::End, Edge::End}),
    [](const ::testing::TestParamInfo<AnchorCase>& param) {
        return "Anchor" + std::to_string(param.param.anchor);
    });

TEST_F(Layout, ContentOffsetMovesTheText) {
    const TextRect rect{0, 0, 400, 100};
    // With a left anchor and a rectangle at x = 0 the unmoved text starts at 0, which is why the
    // moved bounds start at exactly the offset of 32.
    const TextLayout plain = LayoutText(mono, "label", rect, Anchor::MiddleLeft, false);
    const TextLayout moved = LayoutText(mono, "label", rect, Anchor::MiddleLeft, false, {32, -6});
    EXPECT_FLOAT_EQ(moved.lines[0].x, plain.lines[0].x + 32);
    EXPECT_FLOAT_EQ(moved.lines[0].baseline, plain.lines[0].baseline - 6);
    EXPECT_FLOAT_EQ(moved.bounds.x, 32);
}

TEST_F(Layout, WrappedBlockIsAnchoredAsAWhole) {
    // "first line" fills the 10 cells exactly, but "second line" needs 11 and is broken, which
    // makes three lines.
    const TextRect rect{0, 0, 10 * cell, 300};
    const TextLayout layout =
        LayoutText(mono, "first line second line", rect, Anchor::MiddleCenter, true);
    ASSERT_EQ(layout.lines.size(), 3u);
    EXPECT_FLOAT_EQ(layout.bounds.height, 3 * mono.LineHeight());
    // The block as a whole is centred on 150, half of the height of 300.
    EXPECT_NEAR(layout.bounds.y + layout.bounds.height / 2, 150, 1.0f);
    for (size_t i = 1; i < layout.lines.size(); ++i)
        EXPECT_FLOAT_EQ(layout.lines[i].baseline - layout.lines[i - 1].baseline, mono.LineHeight());
    // Each line is centred on its own.
    for (const PlacedLine& line : layout.lines) EXPECT_NEAR(line.x + line.width / 2, 5 * cell, 1.0f);
}

TEST_F(Layout, TextTallerThanItsRectangleOverflowsAwayFromTheAnchor) {
    // Each word gets its own line, since two need 7 cells and only 5 are there. Three lines are
    // far taller than the 10 pixels available: anchored at the top they start at 100 and run out
    // below, anchored at the bottom they end at 110 and run out above.
    const TextRect rect{0, 100, 5 * cell, 10};
    const TextLayout upper = LayoutText(mono, "aaa bbb ccc", rect, Anchor::UpperLeft, true);
    EXPECT_NEAR(upper.bounds.y, 100, 0.5f);
    const TextLayout lower = LayoutText(mono, "aaa bbb ccc", rect, Anchor::LowerLeft, true);
    EXPECT_NEAR(lower.bounds.y + lower.bounds.height, 110, 0.5f);
}

TEST_F(Layout, OutOfRangeAnchorIsUpperLeft) {
    // Valid numbers are 0 to 8, so -1 and 9 lie just outside each end.
    for (int value : {-1, 9, 1000}) EXPECT_EQ(AnchorFromInt(value), Anchor::UpperLeft);
}

}  // namespace
}  // namespace engine::text
