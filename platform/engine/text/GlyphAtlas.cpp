/*
 * Packs glyph bitmaps into an in-memory coverage image and mirrors it in a GL texture. Glyph
 * renders and places a code point on first use and marks the image dirty; Texture creates the
 * texture if needed and uploads the whole image when it is dirty. Growing changes the height, so
 * texture coordinates must be worked out after all the glyphs needed have been packed.
 */
#include "platform/engine/text/GlyphAtlas.h"

#include "platform/gl/EglContext.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace engine::text {

namespace {
// Empty pixels around each glyph, so linear filtering never picks up a
// neighbour's ink.
constexpr int kPadding = 1;
}  // namespace

GlyphAtlas::GlyphAtlas(std::shared_ptr<FontFace> face, int width, int height, int maxHeight)
    : face_(std::move(face)), width_(width), height_(height), maxHeight_(maxHeight) {
    if (!face_) throw std::invalid_argument("glyph atlas needs a face");
    if (width <= 0 || height <= 0 || maxHeight < height)
        throw std::invalid_argument("glyph atlas size is not positive");
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
}

GlyphAtlas::~GlyphAtlas() {
    // Without a current context the name cannot be deleted; the context that
    // owned it is gone then, and its objects with it.
    if (texture_ != 0 && gl::IsContextCurrent()) glDeleteTextures(1, &texture_);
}

// Finds room for a glyph plus one padding pixel to its right and below. In an atlas 1024 wide with
// the shelf filled to 1020, a glyph 10 wide needs 11, so it opens a new shelf at column 0. False
// means it is too wide or the height limit is reached.
bool GlyphAtlas::Reserve(int glyphWidth, int glyphHeight, int& x, int& y) {
    const int w = glyphWidth + kPadding;
    const int h = glyphHeight + kPadding;
    if (w > width_) return false;
    if (shelfX_ + w > width_) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    while (shelfY_ + h > height_) {
        if (height_ * 2 > maxHeight_) return false;
        // Only the height grows. The row length stays the same, so existing pixels keep their
        // offsets and glyphs their x and y; the new rows are zero.
        height_ *= 2;
        pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

const AtlasGlyph& GlyphAtlas::Glyph(char32_t codePoint) {
    auto found = glyphs_.find(codePoint);
    if (found != glyphs_.end()) return found->second;
    const GlyphBitmap bitmap = face_->Render(codePoint);
    AtlasGlyph glyph;
    glyph.metrics = bitmap.metrics;
    const int w = bitmap.metrics.width;
    const int h = bitmap.metrics.height;
    // Blank or unplaceable glyphs skip the copy but are still stored below, so they are not
    // rendered again on each request.
    if (w > 0 && h > 0 && Reserve(w, h, glyph.x, glyph.y)) {
        glyph.placed = true;
        for (int row = 0; row < h; ++row) {
            std::memcpy(pixels_.data() + static_cast<size_t>(glyph.y + row) * width_ + glyph.x,
                        bitmap.coverage.data() + static_cast<size_t>(row) * w,
                        static_cast<size_t>(w));
        }
        dirty_ = true;
    }
    return glyphs_.emplace(codePoint, glyph).first->second;
}

unsigned GlyphAtlas::Texture() {
    if (texture_ == 0) {
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // A new texture has no image yet, so it needs an upload even if no glyph was added since.
        dirty_ = true;
    }
    if (dirty_) {
        glBindTexture(GL_TEXTURE_2D, texture_);
        GLint alignment = 4;
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        // Rows are packed without gaps, while GL's default expects each to start on a multiple of
        // four bytes, which would skew an atlas of another width. The caller's setting is put back
        // afterwards.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, width_, height_, 0, GL_ALPHA, GL_UNSIGNED_BYTE,
                     pixels_.data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
        dirty_ = false;
    }
    return texture_;
}

}  // namespace engine::text
