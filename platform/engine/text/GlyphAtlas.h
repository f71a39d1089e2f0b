#pragma once
// The glyphs of one face packed into one alpha texture, added as text needs
// them. The packing happens in memory; the GL texture is brought up to date
// when it is asked for, so that measuring and packing need no GL context.

#include "platform/engine/text/FontFace.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine::text {

// Where a glyph's bitmap lies in the atlas, in atlas pixels (rows top first).
// A glyph with no ink (a space) or one too big for the atlas has `placed`
// false and is drawn as nothing; its metrics still move the pen.
struct AtlasGlyph {
    GlyphMetrics metrics;
    bool placed = false;
    int x = 0;
    int y = 0;
};

class GlyphAtlas {
public:
    // An atlas for `face`, `width` pixels wide, starting `height` rows high
    // and growing by doubling up to `maxHeight` rows.
    explicit GlyphAtlas(std::shared_ptr<FontFace> face, int width = 1024, int height = 256,
                        int maxHeight = 4096);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    FontFace& Face() { return *face_; }

    // The glyph of a code point, rendered and packed on first use.
    const AtlasGlyph& Glyph(char32_t codePoint);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Coverage of the whole atlas, Width() x Height() bytes, rows top first.
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }

    // The GL texture (GL_ALPHA) holding Pixels(), uploaded again when glyphs
    // were added since the last call. Needs a current GL context.
    unsigned Texture();

private:
    bool Reserve(int glyphWidth, int glyphHeight, int& x, int& y);

    std::shared_ptr<FontFace> face_;
    int width_;
    int height_;
    int maxHeight_;
    std::vector<std::uint8_t> pixels_;
    std::unordered_map<char32_t, AtlasGlyph> glyphs_;
    // Shelf packing: glyphs go left to right along a shelf as high as its
    // tallest glyph; a new shelf starts below when a row is full.
    int shelfX_ = 0;
    int shelfY_ = 0;
    int shelfHeight_ = 0;
    unsigned texture_ = 0;
    bool dirty_ = true;
};

}  // namespace engine::text
