/*
 * Wraps a FreeType face at a fixed pixel size and turns its measurements into whole pixels. The
 * constructor opens the face and derives the line metrics; Metrics estimates a glyph's box without
 * drawing it, and Render produces the bitmap with its exact box. Opening and closing faces takes
 * the shared library lock, but Metrics, Kerning and Render do not, and they share the face's
 * single glyph slot, so one face must not be used by two threads at once.
 */
#include "platform/engine/text/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstring>
#include <mutex>
#include <stdexcept>

namespace engine::text {

namespace {

// FreeType's library object is shared by every face; faces are created and
// destroyed under one lock because the library's face list is not guarded.
struct Library {
    FT_Library handle = nullptr;
    std::mutex lock;
    Library() {
        if (FT_Init_FreeType(&handle) != 0) throw std::runtime_error("FreeType: cannot initialise");
    }
};

// Never destroyed: faces held by static caches are closed at exit after any
// function-local static would be gone.
Library& SharedLibrary() {
    // If the library fails to initialise, the exception leaves the static unset and the next call
    // tries again.
    static Library* library = new Library;
    return *library;
}

// FreeType gives these values in 64ths of a pixel: 96 becomes 1.5.
float FromFixed(FT_Pos value) { return static_cast<float>(value) / 64.0f; }

}  // namespace

struct FontFace::Impl {
    FT_Face face = nullptr;
};

FontFace::FontFace(const std::string& path, int pixelSize)
    : impl_(std::make_unique<Impl>()), path_(path), pixelSize_(pixelSize) {
    if (pixelSize < 1 || pixelSize > 1024)
        throw std::invalid_argument("font size " + std::to_string(pixelSize) +
                                    " is outside 1..1024 pixels");
    Library& library = SharedLibrary();
    {
        std::lock_guard<std::mutex> guard(library.lock);
        if (FT_New_Face(library.handle, path.c_str(), 0, &impl_->face) != 0)
            throw std::runtime_error("cannot open font '" + path + "'");
    }
    // A width of 0 means the same as the height. The destructor does not run when the constructor
    // throws, so the face is closed here by hand.
    if (FT_Set_Pixel_Sizes(impl_->face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        std::lock_guard<std::mutex> guard(library.lock);
        FT_Done_Face(impl_->face);
        throw std::runtime_error("font '" + path + "' has no size " + std::to_string(pixelSize));
    }
    const FT_Size_Metrics& size = impl_->face->size->metrics;
    // Rounded up so that the line box does not cut into the font's extent. The descender is
    // negative below the baseline, so it is negated first: -300 is -4.69 pixels and gives a
    // descent of 5.
    ascent_ = std::ceil(FromFixed(size.ascender));
    descent_ = std::ceil(-FromFixed(size.descender));
    lineHeight_ = std::ceil(FromFixed(size.height));
}

FontFace::~FontFace() {
    std::lock_guard<std::mutex> guard(SharedLibrary().lock);
    FT_Done_Face(impl_->face);
}

// If the glyph cannot be loaded, all-zero metrics are cached, so it takes no room. Returned
// references stay valid as the map grows.
const GlyphMetrics& FontFace::Metrics(char32_t codePoint) {
    auto found = metrics_.find(codePoint);
    if (found != metrics_.end()) return found->second;
    GlyphMetrics metrics;
    const FT_UInt index = FT_Get_Char_Index(impl_->face, codePoint);
    if (FT_Load_Glyph(impl_->face, index, FT_LOAD_DEFAULT) == 0) {
        const FT_GlyphSlot slot = impl_->face->glyph;
        // Whole-pixel advances keep the pen, and so the glyph bitmaps, on the pixel grid.
        metrics.advance = std::round(FromFixed(slot->advance.x));
        // The bitmap box of the hinted outline, as Render will produce it.
        const FT_Glyph_Metrics& m = slot->metrics;
        // Edges are rounded outwards so the box holds partly covered pixels. A bearing of 70 and
        // width of 500 span 1.09 to 8.91 pixels, which becomes 1 to 9, a width of 8.
        const float left = std::floor(FromFixed(m.horiBearingX));
        const float top = std::ceil(FromFixed(m.horiBearingY));
        const float right = std::ceil(FromFixed(m.horiBearingX + m.width));
        const float bottom = std::floor(FromFixed(m.horiBearingY - m.height));
        metrics.bearingX = static_cast<int>(left);
        metrics.bearingY = static_cast<int>(top);
        metrics.width = m.width > 0 ? static_cast<int>(right - left) : 0;
        metrics.height = m.height > 0 ? static_cast<int>(top - bottom) : 0;
    }
    return metrics_.emplace(codePoint, metrics).first->second;
}

// Works on glyph indices, in the order the glyphs are drawn. A font without kerning data, or a
// failed lookup, adds nothing.
float FontFace::Kerning(char32_t left, char32_t right) {
    if (!FT_HAS_KERNING(impl_->face)) return 0;
    FT_Vector delta{};
    const FT_UInt a = FT_Get_Char_Index(impl_->face, left);
    const FT_UInt b = FT_Get_Char_Index(impl_->face, right);
    if (FT_Get_Kerning(impl_->face, a, b, FT_KERNING_DEFAULT, &delta) != 0) return 0;
    return std::round(FromFixed(delta.x));
}

GlyphBitmap FontFace::Render(char32_t codePoint) {
    GlyphBitmap glyph;
    // Must come before the load below: on a cache miss Metrics loads the glyph into the same slot
    // and would overwrite the rendered bitmap. The copy also leaves the cached metrics untouched
    // by the changes made here.
    glyph.metrics = Metrics(codePoint);
    const FT_UInt index = FT_Get_Char_Index(impl_->face, codePoint);
    if (FT_Load_Glyph(impl_->face, index, FT_LOAD_RENDER) != 0) return glyph;
    const FT_GlyphSlot slot = impl_->face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // Blank glyphs keep their advance but get a zero size to match the empty coverage.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.width == 0 || bitmap.rows == 0) {
        glyph.metrics.width = 0;
        glyph.metrics.height = 0;
        return glyph;
    }
    // The rendered bitmap is what is drawn; its box wins over the estimate.
    glyph.metrics.bearingX = slot->bitmap_left;
    glyph.metrics.bearingY = slot->bitmap_top;
    glyph.metrics.width = static_cast<int>(bitmap.width);
    glyph.metrics.height = static_cast<int>(bitmap.rows);
    glyph.coverage.resize(static_cast<size_t>(bitmap.width) * bitmap.rows);
    // Source rows lie pitch bytes apart, which can differ from the width, so they are copied one
    // by one into tightly packed rows.
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        const unsigned char* source =
            bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        std::memcpy(glyph.coverage.data() + static_cast<size_t>(row) * bitmap.width, source,
                    bitmap.width);
    }
    return glyph;
}

}  // namespace engine::text
