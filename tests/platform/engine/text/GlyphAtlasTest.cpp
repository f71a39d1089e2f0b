/*
 * Checks the atlas that packs rendered glyphs into one growing pixel buffer. Glyphs are requested
 * by code point and the returned position is used to compare the atlas pixels with a fresh
 * rendering from the same face. Further tests cover overlap, repeated requests, glyphs that cannot
 * be placed and constructor arguments that are refused.
 */
#include "platform/engine/text/GlyphAtlas.h"
#include "tests/platform/engine/text/Fonts.h"

#include <gtest/gtest.h>

#include <string>

namespace engine::text {
namespace {

using testing::SansFont;

// The atlas pixels under a placed glyph equal the glyph's own rendering.
void ExpectStored(GlyphAtlas& atlas, char32_t codePoint) {
    const AtlasGlyph glyph = atlas.Glyph(codePoint);
    ASSERT_TRUE(glyph.placed);
    const GlyphBitmap bitmap = atlas.Face().Render(codePoint);
    const int w = bitmap.metrics.width;
    for (int row = 0; row < bitmap.metrics.height; ++row)
        for (int col = 0; col < w; ++col)
            ASSERT_EQ(atlas.Pixels()[static_cast<size_t>((glyph.y + row) * atlas.Width() + glyph.x + col)],
                      bitmap.coverage[static_cast<size_t>(row * w + col)])
                << "glyph " << static_cast<unsigned>(codePoint) << " at " << col << "," << row;
}

TEST(GlyphAtlas, PacksGlyphsWithoutOverlapAndGrows) {
    auto face = std::make_shared<FontFace>(SansFont(), 24);
    // The atlas starts 96 wide and 16 high, too small for 29 letters at 24 pixels, so packing them
    // forces it to grow towards the limit of 1024.
    GlyphAtlas atlas(face, 96, 16, 1024);
    const std::u32string letters = U"ABCDEFGHIJKLMNOPQRSTUVWXYZgjy";
    for (char32_t c : letters) atlas.Glyph(c);
    EXPECT_GT(atlas.Height(), 16) << "the atlas grew";
    EXPECT_EQ(atlas.Pixels().size(), static_cast<size_t>(atlas.Width() * atlas.Height()));
    // The comparison waits until every letter has been added, since growing could move or lose
    // pixels written earlier.
    for (char32_t c : letters) ExpectStored(atlas, c);  // the first ones survived growing
    for (size_t i = 0; i < letters.size(); ++i) {
        for (size_t j = i + 1; j < letters.size(); ++j) {
            const AtlasGlyph& a = atlas.Glyph(letters[i]);
            const AtlasGlyph& b = atlas.Glyph(letters[j]);
            // Two boxes are disjoint when one ends at or before the start of the other on at least
            // one axis. Touching edges are allowed.
            const bool apart = a.x + a.metrics.width <= b.x || b.x + b.metrics.width <= a.x ||
                               a.y + a.metrics.height <= b.y || b.y + b.metrics.height <= a.y;
            EXPECT_TRUE(apart) << "glyphs " << i << " and " << j << " overlap";
        }
    }
}

TEST(GlyphAtlas, AddsAGlyphOnce) {
    GlyphAtlas atlas(std::make_shared<FontFace>(SansFont(), 20));
    const AtlasGlyph first = atlas.Glyph(U'Q');
    // A different glyph goes in between, so a second placement of Q would get another position.
    atlas.Glyph(U'R');
    const AtlasGlyph again = atlas.Glyph(U'Q');
    EXPECT_EQ(first.x, again.x);
    EXPECT_EQ(first.y, again.y);
}

TEST(GlyphAtlas, BlankAndOversizedGlyphsAreNotPlacedButKeepTheirAdvance) {
    // A 40 pixel W is wider than the 16 pixel atlas, and growing only in height cannot make room
    // for it.
    GlyphAtlas atlas(std::make_shared<FontFace>(SansFont(), 40), 16, 16, 32);
    const AtlasGlyph space = atlas.Glyph(U' ');
    EXPECT_FALSE(space.placed);
    EXPECT_GT(space.metrics.advance, 0.0f);
    const AtlasGlyph wide = atlas.Glyph(U'W');
    EXPECT_FALSE(wide.placed) << "wider than the whole atlas";
    EXPECT_GT(wide.metrics.advance, 16.0f);
}

TEST(GlyphAtlas, RefusesBadSizes) {
    auto face = std::make_shared<FontFace>(SansFont(), 20);
    EXPECT_THROW(GlyphAtlas(face, 0, 16, 16), std::invalid_argument);
    // The starting height of 32 is already above the limit of 16.
    EXPECT_THROW(GlyphAtlas(face, 16, 32, 16), std::invalid_argument);
    EXPECT_THROW(GlyphAtlas(nullptr), std::invalid_argument);
}

}  // namespace
}  // namespace engine::text
