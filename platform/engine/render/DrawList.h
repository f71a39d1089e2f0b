#pragma once
// What the GUI's repaint pass hands to the drawing: a list of 2D commands in
// screen pixels, origin at the top-left corner, y growing downwards, drawn in
// list order (later commands cover earlier ones).

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine::render {

// Non-premultiplied colour, each channel 0..1.
struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;
};

struct Vec2 {
    float x = 0;
    float y = 0;
};

struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

// A 2D scale followed by a translation: p' = p * scale + translation. This is
// the part of the GUI matrix the GUI uses (scaling about a pivot).
struct Transform2D {
    Vec2 scale{1, 1};
    Vec2 translation{0, 0};

    Vec2 Apply(Vec2 point) const;
    // The rectangle's corners mapped; a negative scale still gives a
    // rectangle with positive width and height.
    Rect Apply(const Rect& rect) const;
    // This transform first, then `outer` (the matrix composed with the
    // current one, as nested GUI scalings do).
    Transform2D Then(const Transform2D& outer) const;
    // Scaling by `scale` that keeps `pivot` where it is.
    static Transform2D ScaleAbout(Vec2 scale, Vec2 pivot);
};

// A rectangle filled with a colour, or with a texture tinted by the colour.
// Make one with Solid or Textured: a bare {} for `uv` in an aggregate
// initialiser is an empty rectangle, which shows a single texel.
struct QuadCommand {
    Rect rect;
    // A GL texture name; 0 draws the plain colour.
    unsigned texture = 0;
    // The part of the texture shown, in texture coordinates with v = 0 at the
    // texture's first row, which the engine fills with a picture's top row:
    // the rectangle's top edge shows v = uv.y, its bottom edge
    // v = uv.y + uv.height. (0, 0, 1, 1) shows an engine texture upright.
    Rect uv{0, 0, 1, 1};
    Color color;

    static QuadCommand Solid(const Rect& rect, const Color& color);
    static QuadCommand Textured(const Rect& rect, unsigned texture, const Color& tint = {},
                                const Rect& uv = {0, 0, 1, 1});
};

// A text placed in a rectangle with real font metrics.
struct TextCommand {
    Rect rect;
    std::string text;      // UTF-8
    std::string fontFile;  // a TTF path; empty for engine::text::DefaultFontPath()
    int pixelSize = 0;     // pixels per em; 0 or less for kDefaultPixelSize
    Color color{0, 0, 0, 1};
    int anchor = 0;        // the engine's TextAnchor, 0 upper left .. 8 lower right
    bool wordWrap = false; // wrap at spaces to the rectangle's width
    Vec2 contentOffset;    // moves the text, in the same units as `rect`
};

inline constexpr int kDefaultPixelSize = 16;

// One command with the clipping and transform in force when it was recorded.
struct DrawCommand {
    std::variant<QuadCommand, TextCommand> content;
    // Nothing outside this rectangle is drawn. It is given in the same
    // (untransformed) coordinates as the command's rectangle and goes through
    // the same transform. None: the whole screen.
    std::optional<Rect> clip;
    Transform2D transform;
};

struct DrawList {
    std::vector<DrawCommand> commands;

    void AddQuad(const QuadCommand& quad, std::optional<Rect> clip = std::nullopt,
                 const Transform2D& transform = {});
    void AddText(TextCommand text, std::optional<Rect> clip = std::nullopt,
                 const Transform2D& transform = {});
    void Clear() { commands.clear(); }
    bool Empty() const { return commands.empty(); }
};

}  // namespace engine::render
