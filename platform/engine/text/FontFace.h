#pragma once
// One TrueType font opened at one pixel size, with the metrics text layout
// needs and the glyph bitmaps the atlas is filled from.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine::text {

// Metrics of one glyph at the face's size, in whole pixels.
struct GlyphMetrics {
    float advance = 0;  // pen movement after the glyph
    int bearingX = 0;   // left edge of the bitmap, from the pen position
    int bearingY = 0;   // top edge of the bitmap, above the baseline
    int width = 0;      // bitmap size; 0 for blank glyphs such as the space
    int height = 0;
};

// An 8-bit coverage bitmap of one glyph, rows top first.
struct GlyphBitmap {
    GlyphMetrics metrics;
    std::vector<std::uint8_t> coverage;  // width * height bytes
};

class FontFace {
public:
    // Opens `path` at `pixelSize` pixels per em. Throws std::runtime_error
    // naming the file when it cannot be opened or is not a font, and
    // std::invalid_argument for a size outside 1..1024.
    FontFace(const std::string& path, int pixelSize);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& Path() const { return path_; }
    int PixelSize() const { return pixelSize_; }

    // Distance from one baseline to the next.
    float LineHeight() const { return lineHeight_; }
    // Height above the baseline of the tallest glyphs (positive).
    float Ascent() const { return ascent_; }
    // Depth below the baseline of the lowest glyphs (positive).
    float Descent() const { return descent_; }

    // Metrics of a code point; a code point the font lacks gets the font's
    // missing-glyph box. Cached after the first call.
    const GlyphMetrics& Metrics(char32_t codePoint);
    // Extra horizontal adjustment between two neighbouring code points.
    float Kerning(char32_t left, char32_t right);
    // Renders the glyph of a code point as coverage.
    GlyphBitmap Render(char32_t codePoint);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string path_;
    int pixelSize_;
    float lineHeight_ = 0;
    float ascent_ = 0;
    float descent_ = 0;
    std::unordered_map<char32_t, GlyphMetrics> metrics_;
};

}  // namespace engine::text
