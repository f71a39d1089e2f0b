/*
 * Breaks UTF-8 text into lines and places them in a rectangle. Text is decoded into paragraphs,
 * each of which becomes one line or is wrapped at spaces, and measuring and layout both go through
 * WrapLines, so their line counts agree for the same width and wrap setting. Even empty text
 * yields one line, so its height is one line height.
 */
#include "platform/engine/text/TextLayout.h"

#include "platform/engine/text/Utf8.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::text {

namespace {

// Slack in pixels for float rounding: a line of 100 still fits a width of 99.995 instead of
// wrapping.
constexpr float kFitTolerance = 0.01f;

bool IsSpace(char32_t c) { return c == U' '; }

// Decoded code points split into paragraphs at '\n'. Tabs become spaces and
// other control characters go: fonts draw them as missing-glyph boxes.
std::vector<std::u32string> Paragraphs(std::string_view utf8) {
    // Starts with one empty paragraph, so empty text gives one and a trailing newline adds an
    // empty last one.
    std::vector<std::u32string> paragraphs(1);
    for (char32_t c : DecodeUtf8(utf8)) {
        if (c == U'\n') {
            paragraphs.emplace_back();
        } else if (c == U'\t') {
            paragraphs.back().push_back(U' ');
        } else if (c >= 0x20 && c != 0x7F) {
            paragraphs.back().push_back(c);
        }
    }
    return paragraphs;
}

// Width of code points [begin, end) drawn after `previous` (0 for none).
float RunWidth(FontFace& face, char32_t previous, const char32_t* begin, const char32_t* end) {
    float width = 0;
    for (const char32_t* c = begin; c != end; ++c) {
        if (previous != 0) width += face.Kerning(previous, *c);
        width += face.Metrics(*c).advance;
        previous = *c;
    }
    return width;
}

float LineWidth(FontFace& face, const std::u32string& line) {
    return RunWidth(face, 0, line.data(), line.data() + line.size());
}

// Greedy wrap: each step takes a run of spaces and the word after it, and keeps both if the line
// still fits. With words 20 wide, a space of 5 and a limit of 30, the second word would make 45,
// so it starts a new line and the space between them is dropped. Leading spaces of the paragraph
// are kept.
void WrapParagraph(FontFace& face, const std::u32string& paragraph, float maxWidth,
                   std::vector<TextLine>& out) {
    TextLine line;
    bool lineHasWord = false;
    const char32_t* cursor = paragraph.data();
    const char32_t* const end = cursor + paragraph.size();
    while (cursor != end) {
        const char32_t* const spaces = cursor;
        while (cursor != end && IsSpace(*cursor)) ++cursor;
        const char32_t* const word = cursor;
        while (cursor != end && !IsSpace(*cursor)) ++cursor;
        if (word == cursor) break;  // trailing spaces: nothing left to place
        // Kerning against the line's last code point makes the running width equal to measuring
        // the whole line at once.
        const char32_t previous = line.codePoints.empty() ? 0 : line.codePoints.back();
        const float grown = line.width + RunWidth(face, previous, spaces, cursor);
        // A line's first word is accepted whatever its width; a word wider than the limit
        // overflows rather than being split.
        if (!lineHasWord || grown <= maxWidth + kFitTolerance) {
            line.codePoints.append(spaces, cursor);
            line.width = grown;
        } else {
            out.push_back(std::move(line));
            line = TextLine{std::u32string(word, cursor), RunWidth(face, 0, word, cursor)};
        }
        lineHasWord = true;
    }
    // An empty or all-space paragraph never places a word, yet must still take up a line.
    if (!lineHasWord) line = TextLine{paragraph, LineWidth(face, paragraph)};
    out.push_back(std::move(line));
}

// Anchors count row by row, three to a row, and give the share of free space put before the text:
// 5 is column 2 and row 1, so 1.0 across and 0.5 down.
float AnchorColumn(Anchor anchor) { return static_cast<float>(static_cast<int>(anchor) % 3) * 0.5f; }
float AnchorRow(Anchor anchor) { return static_cast<float>(static_cast<int>(anchor) / 3) * 0.5f; }

}  // namespace

Anchor AnchorFromInt(int value) {
    return value >= 0 && value <= 8 ? static_cast<Anchor>(value) : Anchor::UpperLeft;
}

std::vector<TextLine> WrapLines(FontFace& face, std::string_view utf8, float maxWidth,
                                bool wordWrap) {
    std::vector<TextLine> lines;
    for (const std::u32string& paragraph : Paragraphs(utf8)) {
        // A width of zero or less turns wrapping off, even when it is asked for.
        if (wordWrap && maxWidth > 0) {
            WrapParagraph(face, paragraph, maxWidth, lines);
        } else {
            lines.push_back(TextLine{paragraph, LineWidth(face, paragraph)});
        }
    }
    return lines;
}

TextSize MeasureText(FontFace& face, std::string_view utf8) {
    const std::vector<TextLine> lines = WrapLines(face, utf8, 0, false);
    TextSize size;
    for (const TextLine& line : lines) size.width = std::max(size.width, line.width);
    size.height = static_cast<float>(lines.size()) * face.LineHeight();
    return size;
}

float MeasureString(FontFace& face, std::string_view utf8) { return MeasureText(face, utf8).width; }

float WrappedHeight(FontFace& face, std::string_view utf8, float width, bool wordWrap) {
    return static_cast<float>(WrapLines(face, utf8, width, wordWrap).size()) * face.LineHeight();
}

TextLayout LayoutText(FontFace& face, std::string_view utf8, const TextRect& rect, Anchor anchor,
                      bool wordWrap, TextOffset contentOffset) {
    std::vector<TextLine> lines = WrapLines(face, utf8, rect.width, wordWrap);
    const float blockHeight = static_cast<float>(lines.size()) * face.LineHeight();
    // Rounded so the baselines start from a whole pixel. With y 10, height 100, a block of 40 and
    // a middle anchor, the top is 10 + 60 * 0.5 = 40. A block taller than the rectangle makes the
    // free space negative, so centred text spills out equally at both ends.
    const float top =
        std::round(rect.y + (rect.height - blockHeight) * AnchorRow(anchor) + contentOffset.y);

    TextLayout layout;
    // Extreme starting values that the first line replaces; there is always at least one line.
    float left = std::numeric_limits<float>::max();
    float right = std::numeric_limits<float>::lowest();
    for (size_t i = 0; i < lines.size(); ++i) {
        PlacedLine placed;
        placed.width = lines[i].width;
        placed.x = std::round(rect.x + (rect.width - placed.width) * AnchorColumn(anchor) +
                              contentOffset.x);
        // The ascent leads from the line's top to its baseline: with top 40, ascent 15 and line
        // height 20, the baselines fall at 55 and 75.
        placed.baseline = top + face.Ascent() + static_cast<float>(i) * face.LineHeight();
        // Moves the text out of the line, which is not read again.
        placed.codePoints = std::move(lines[i].codePoints);
        left = std::min(left, placed.x);
        right = std::max(right, placed.x + placed.width);
        layout.lines.push_back(std::move(placed));
    }
    layout.bounds = TextRect{left, top, std::max(0.0f, right - left), blockHeight};
    return layout;
}

}  // namespace engine::text
