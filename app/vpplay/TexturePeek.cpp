/*
 * Reads one row of a texture through its own framebuffer and compares the row's hash with the
 * previous one. Construction, Changed and destruction all need a current GL context.
 */
#include "app/vpplay/TexturePeek.h"

#include <GLES2/gl2.h>

#include <cstddef>

// A negative size becomes 0, which makes Changed return false. The row holds four bytes per RGBA
// pixel.
TexturePeek::TexturePeek(unsigned texture, int width, int height)
    : texture_(texture), width_(width > 0 ? width : 0), height_(height > 0 ? height : 0),
      row_(static_cast<std::size_t>(width_) * 4) {
    glGenFramebuffers(1, &framebuffer_);
}

TexturePeek::~TexturePeek() { glDeleteFramebuffers(1, &framebuffer_); }

bool TexturePeek::Changed() {
    if (width_ == 0 || height_ == 0) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) glReadPixels(0, height_ / 2, width_, 1, GL_RGBA, GL_UNSIGNED_BYTE, row_.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) return false;  // nothing uploaded yet
    uint64_t hash = 1469598103934665603ull;  // FNV-1a
    for (uint8_t byte : row_) hash = (hash ^ byte) * 1099511628211ull;
    // lastHash_ starts at 0, so the first successful read normally counts as a change.
    bool changed = hash != lastHash_;
    lastHash_ = hash;
    return changed;
}
