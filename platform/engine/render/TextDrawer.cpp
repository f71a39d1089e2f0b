/*
 * Turns a text command into one batch of coverage-filled triangles. Draw finds the atlas for the
 * font and size, lays the text out with that atlas's face, packs the glyphs, then builds quads
 * whose texture coordinates point into the atlas. Atlases and failed fonts are remembered for the
 * drawer's lifetime. Draw needs a current GL context, since it asks the atlas for its texture.
 */
#include "platform/engine/render/TextDrawer.h"

#include "platform/engine/text/DefaultFont.h"
#include "platform/engine/text/FontCache.h"
#include "platform/engine/text/TextLayout.h"

#include <iostream>
#include <stdexcept>
#include <vector>

namespace engine::render {

namespace {

// Only two opposite corners go through the transform and the other two are put together from them,
// so the quad's sides stay parallel to the axes. The corners run a, b, c, d around the box, split
// along the diagonal a-c.
void AddGlyphQuad(std::vector<Vertex>& out, const Transform2D& transform, Rect box, float u0,
                  float v0, float u1, float v1) {
    const Vec2 topLeft = transform.Apply(Vec2{box.x, box.y});
    const Vec2 bottomRight = transform.Apply(Vec2{box.x + box.width, box.y + box.height});
    const Vertex a{topLeft.x, topLeft.y, 0, u0, v0};
    const Vertex b{bottomRight.x, topLeft.y, 0, u1, v0};
    const Vertex c{bottomRight.x, bottomRight.y, 0, u1, v1};
    const Vertex d{topLeft.x, bottomRight.y, 0, u0, v1};
    out.insert(out.end(), {a, b, c, a, c, d});
}

}  // namespace

text::GlyphAtlas* TextDrawer::AtlasFor(const std::string& fontFile, int pixelSize) {
    // Defaults are filled in before the key is built, so an empty font name and the default path
    // spelled out share one atlas.
    const std::string path = fontFile.empty() ? text::DefaultFontPath() : fontFile;
    const int size = pixelSize > 0 ? pixelSize : kDefaultPixelSize;
    const auto key = std::make_pair(path, size);
    auto found = atlases_.find(key);
    if (found != atlases_.end()) return found->second.get();
    // Checked before opening, so a bad font is not tried again, or reported again, on each frame.
    if (failed_.count(key) != 0) return nullptr;
    try {
        auto atlas = std::make_unique<text::GlyphAtlas>(text::FontCache::Shared().Get(path, size));
        // The map owns the atlas through a pointer, so the returned address stays valid as further
        // atlases are added.
        return atlases_.emplace(key, std::move(atlas)).first->second.get();
    } catch (const std::exception& error) {
        failed_.insert(key);
        std::cerr << "text not drawn: " << error.what() << "\n";
        return nullptr;
    }
}

void TextDrawer::Draw(QuadPipeline& pipeline, const Mat4& screen, const TextCommand& command,
                      const Transform2D& transform) {
    if (command.text.empty()) return;
    text::GlyphAtlas* atlas = AtlasFor(command.fontFile, command.pixelSize);
    if (atlas == nullptr) return;
    const text::TextRect rect{command.rect.x, command.rect.y, command.rect.width,
                              command.rect.height};
    const text::TextLayout layout =
        text::LayoutText(atlas->Face(), command.text, rect, text::AnchorFromInt(command.anchor),
                         command.wordWrap, {command.contentOffset.x, command.contentOffset.y});
    // Pack every glyph first: packing may grow the atlas, which changes the
    // texture coordinates of glyphs packed before.
    for (const text::PlacedLine& line : layout.lines)
        for (char32_t c : line.codePoints) atlas->Glyph(c);
    // Asked for after packing, so the upload includes this text's new glyphs and the size read
    // below is the one the texture has.
    const unsigned texture = atlas->Texture();
    const float width = static_cast<float>(atlas->Width());
    const float height = static_cast<float>(atlas->Height());

    std::vector<Vertex> vertices;
    for (const text::PlacedLine& line : layout.lines) {
        float pen = line.x;
        char32_t previous = 0;
        for (char32_t c : line.codePoints) {
            // Kerning and advance are added in the same order as in the layout's width sum, so the
            // pen ends where the measured line ends.
            if (previous != 0) pen += atlas->Face().Kerning(previous, c);
            previous = c;
            const text::AtlasGlyph& glyph = atlas->Glyph(c);
            if (glyph.placed) {
                const auto& m = glyph.metrics;
                // Y grows downwards while bearingY counts upwards from the baseline. With baseline
                // 50, bearingY 12 and height 15 the box runs from 38 to 53, three pixels below the
                // baseline.
                const Rect box{pen + static_cast<float>(m.bearingX),
                               line.baseline - static_cast<float>(m.bearingY),
                               static_cast<float>(m.width), static_cast<float>(m.height)};
                AddGlyphQuad(vertices, transform, box, static_cast<float>(glyph.x) / width,
                             static_cast<float>(glyph.y) / height,
                             static_cast<float>(glyph.x + m.width) / width,
                             static_cast<float>(glyph.y + m.height) / height);
            }
            pen += glyph.metrics.advance;
        }
    }
    FillStyle style;
    style.fill = Fill::Coverage;
    style.texture = texture;
    style.color = command.color;
    // Text of spaces alone leaves no vertices, and the pipeline returns at once for a count of
    // zero.
    pipeline.Draw(screen, vertices.data(), vertices.size(), style);
}

}  // namespace engine::render
