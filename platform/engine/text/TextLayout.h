#pragma once
// Measuring, word wrapping and placing text with a face's real metrics.
//
// Coordinates are screen pixels with y growing downwards, as the GUI uses
// them. A text is broken into lines at '\n'; with word wrap, a line is also
// broken at spaces so that it fits a width. A single word wider than that
// width is never split: it gets a line of its own and overflows it.

#include "platform/engine/text/FontFace.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine::text {

// Where a text sits in its rectangle; the values are those of the engine's
// TextAnchor (row-major: upper, middle, lower by left, center, right).
enum class Anchor : int {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

// Any integer maps to an anchor; values outside 0..8 count as UpperLeft.
Anchor AnchorFromInt(int value);

struct TextRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

struct TextOffset {
    float x = 0;
    float y = 0;
};

// One line of text: its code points (tabs already turned into spaces, other
// control characters removed) and its width in pixels.
struct TextLine {
    std::u32string codePoints;
    float width = 0;
};

// A line placed on screen: `x` is the pen position of its first glyph and
// `baseline` the y of its baseline, both whole pixels.
struct PlacedLine {
    std::u32string codePoints;
    float x = 0;
    float baseline = 0;
    float width = 0;
};

struct TextLayout {
    std::vector<PlacedLine> lines;
    TextRect bounds;  // the box of all lines: widest line by lines x line height
};

// Width of the widest line of `utf8`, no wrapping.
float MeasureString(FontFace& face, std::string_view utf8);

// Width of the widest line and the height of all lines, no wrapping. An
// empty text is one empty line high.
struct TextSize {
    float width = 0;
    float height = 0;
};
TextSize MeasureText(FontFace& face, std::string_view utf8);

// The lines of `utf8`. With `wordWrap` and a positive `maxWidth`, lines are
// broken at spaces to fit `maxWidth`; the spaces at a break are dropped.
// Always at least one line.
std::vector<TextLine> WrapLines(FontFace& face, std::string_view utf8, float maxWidth,
                                bool wordWrap = true);

// Height of `utf8` wrapped to `width` (what a word-wrapped label needs).
float WrappedHeight(FontFace& face, std::string_view utf8, float width, bool wordWrap = true);

// Places `utf8` in `rect` by `anchor`, wrapping to the rectangle's width when
// `wordWrap` is set, then moves it by `contentOffset`. Text that does not fit
// overflows the rectangle evenly by its anchor; clipping is the drawer's.
TextLayout LayoutText(FontFace& face, std::string_view utf8, const TextRect& rect, Anchor anchor,
                      bool wordWrap, TextOffset contentOffset = {});

}  // namespace engine::text
