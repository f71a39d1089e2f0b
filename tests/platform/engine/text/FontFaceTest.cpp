/*
 * Checks font faces and the cache that shares them, using real font files, so the expectations are
 * ranges and comparisons rather than exact pixel values. Metrics are compared between sizes and
 * between proportional and monospaced faces, a rendered glyph is checked against its own metrics,
 * and the cache is checked to hand back one face for each pair of path and size.
 */
#include "platform/engine/text/FontCache.h"
#include "platform/engine/text/FontFace.h"
#include "tests/platform/engine/text/Fonts.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace engine::text {
namespace {

using testing::MonoFont;
using testing::SansFont;

TEST(FontFace, HasMetricsOfItsPixelSize) {
    FontFace small(SansFont(), 16);
    FontFace large(SansFont(), 32);
    for (FontFace* face : {&small, &large}) {
        const float size = static_cast<float>(face->PixelSize());
        EXPECT_GT(face->Ascent(), 0.6f * size);
        EXPECT_LT(face->Ascent(), face->LineHeight());
        EXPECT_GT(face->Descent(), 0.0f);
        EXPECT_GE(face->LineHeight(), size);
        EXPECT_LE(face->LineHeight(), 1.5f * size);
    }
    // Twice the pixel size should give about twice the line height; the two pixels of slack leave
    // room for rounding at each size.
    EXPECT_NEAR(large.LineHeight(), 2 * small.LineHeight(), 2.0f);
}

TEST(FontFace, ProportionalAndMonospacedAdvances) {
    FontFace sans(SansFont(), 20);
    EXPECT_GT(sans.Metrics(U'W').advance, sans.Metrics(U'i').advance);
    EXPECT_GT(sans.Metrics(U' ').advance, 0.0f);
    EXPECT_EQ(sans.Metrics(U' ').width, 0) << "a space has no ink";

    FontFace mono(MonoFont(), 20);
    EXPECT_EQ(mono.Metrics(U'W').advance, mono.Metrics(U'i').advance);
}

TEST(FontFace, RendersInkWithinItsBox) {
    FontFace face(SansFont(), 24);
    const GlyphBitmap glyph = face.Render(U'A');
    ASSERT_GT(glyph.metrics.width, 0);
    ASSERT_GT(glyph.metrics.height, 0);
    ASSERT_EQ(glyph.coverage.size(),
              static_cast<size_t>(glyph.metrics.width * glyph.metrics.height));
    int inked = 0;
    // Only pixels more than about half covered count as ink, so a bitmap of the right size but
    // left blank, or faintly smeared, fails.
    for (auto value : glyph.coverage) inked += value > 128 ? 1 : 0;
    EXPECT_GT(inked, 10);
    // A capital stands on the baseline and reaches about the cap height.
    EXPECT_GT(glyph.metrics.bearingY, 12);
    EXPECT_LE(glyph.metrics.bearingY, static_cast<int>(face.Ascent()));
}

TEST(FontFace, RefusesMissingFilesAndBadSizes) {
    try {
        FontFace face("/nonexistent/Nothing.ttf", 12);
        FAIL() << "opened a missing font";
    } catch (const std::runtime_error& error) {
        // The message has to carry the path, so that a failed load can be traced to its file.
        EXPECT_NE(std::string(error.what()).find("/nonexistent/Nothing.ttf"), std::string::npos);
    }
    EXPECT_THROW(FontFace(__FILE__, 12), std::runtime_error) << "a source file is no font";
    // The path is good here, so only the size can cause the exception, and it is of a different
    // type from the one for an unusable file.
    for (int size : {0, -3, 5000}) EXPECT_THROW(FontFace(SansFont(), size), std::invalid_argument);
}

TEST(FontCache, OpensAFaceAtASizeOnce) {
    FontCache cache;
    auto first = cache.Get(SansFont(), 18);
    EXPECT_EQ(cache.Get(SansFont(), 18), first);
    EXPECT_NE(cache.Get(SansFont(), 19), first);
    EXPECT_NE(cache.Get(MonoFont(), 18), first);
    // The three entries are Sans at 18, Sans at 19 and Mono at 18; the repeated request added
    // none.
    EXPECT_EQ(cache.Size(), 3u);
    EXPECT_THROW(cache.Get("/nonexistent.ttf", 18), std::runtime_error);
    EXPECT_EQ(cache.Size(), 3u) << "a failed open is not cached";
}

}  // namespace
}  // namespace engine::text
