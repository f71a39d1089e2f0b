/*
 * Does the scale-and-translate arithmetic for 2D drawing and appends commands in draw order. Each
 * command stores its own clip and transform, so later changes to the caller's transform leave it
 * as recorded.
 */
#include "platform/engine/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine::render {

Vec2 Transform2D::Apply(Vec2 point) const {
    return Vec2{point.x * scale.x + translation.x, point.y * scale.y + translation.y};
}

Rect Transform2D::Apply(const Rect& rect) const {
    const Vec2 a = Apply(Vec2{rect.x, rect.y});
    const Vec2 b = Apply(Vec2{rect.x + rect.width, rect.y + rect.height});
    // A negative scale swaps the corners: with scale -1 and translation 10, x from 2 to 5 maps to
    // 8 and 5, giving x = 5 and width 3.
    return Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// Scale 2, translation 3 followed by scale 4, translation 5 gives scale 8, translation 17: point 1
// goes to 5, then 25.
Transform2D Transform2D::Then(const Transform2D& outer) const {
    return Transform2D{
        Vec2{scale.x * outer.scale.x, scale.y * outer.scale.y},
        Vec2{translation.x * outer.scale.x + outer.translation.x,
             translation.y * outer.scale.y + outer.translation.y}};
}

Transform2D Transform2D::ScaleAbout(Vec2 scaleBy, Vec2 pivot) {
    // Pivot 10 with scale 3 gives translation -20, and 10 * 3 - 20 is 10 again.
    return Transform2D{scaleBy, Vec2{pivot.x - pivot.x * scaleBy.x, pivot.y - pivot.y * scaleBy.y}};
}

QuadCommand QuadCommand::Solid(const Rect& rect, const Color& color) {
    QuadCommand quad;
    quad.rect = rect;
    quad.color = color;
    return quad;
}

QuadCommand QuadCommand::Textured(const Rect& rect, unsigned texture, const Color& tint,
                                  const Rect& uv) {
    QuadCommand quad;
    quad.rect = rect;
    quad.texture = texture;
    quad.uv = uv;
    quad.color = tint;
    return quad;
}

void DrawList::AddQuad(const QuadCommand& quad, std::optional<Rect> clip,
                       const Transform2D& transform) {
    commands.push_back(DrawCommand{quad, clip, transform});
}

void DrawList::AddText(TextCommand text, std::optional<Rect> clip, const Transform2D& transform) {
    commands.push_back(DrawCommand{std::move(text), clip, transform});
}

}  // namespace engine::render
