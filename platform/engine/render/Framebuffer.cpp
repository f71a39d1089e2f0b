/*
 * Owns a colour texture and a depth renderbuffer joined in one framebuffer object. The constructor
 * either completes all three or throws with none left behind. Bind must come before drawing, and
 * Read binds by itself and turns GL's bottom-first rows into a top-first picture.
 */
#include "platform/engine/render/Framebuffer.h"

#include "platform/gl/EglContext.h"

#include <GLES2/gl2.h>

#include <cstring>
#include <stdexcept>
#include <string>

namespace engine::render {

Framebuffer::Framebuffer(int width, int height) : width_(width), height_(height) {
    if (!gl::IsContextCurrent()) throw std::runtime_error("drawing needs a current GL context");
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    // Checked before any GL object is generated, so throwing here leaks nothing.
    if (width <= 0 || height <= 0 || width > maxSize || height > maxSize)
        throw std::runtime_error("screen size " + std::to_string(width) + "x" +
                                 std::to_string(height) + " cannot be drawn (limit " +
                                 std::to_string(maxSize) + ")");
    glGenTextures(1, &colour_);
    glBindTexture(GL_TEXTURE_2D, colour_);
    // The texture has no mipmaps, so GL's default minifying filter would make it incomplete. ES 2
    // also requires edge clamping for sizes that are not powers of two.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The null pointer only reserves storage; the pixels are undefined until cleared or drawn.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);

    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);

    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        // A constructor that throws never gets its destructor run, so the objects are deleted by
        // hand.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteRenderbuffers(1, &depth_);
        glDeleteTextures(1, &colour_);
        throw std::runtime_error("off-screen framebuffer is incomplete (status 0x" +
                                 std::to_string(status) + ")");
    }
}

Framebuffer::~Framebuffer() {
    // GL calls need a current context, so without one the names are left alone.
    if (!gl::IsContextCurrent()) return;
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(1, &depth_);
    glDeleteTextures(1, &colour_);
}

void Framebuffer::Bind() {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // The viewport belongs to the context, not to the framebuffer object, so it has to be set
    // again with each bind.
    glViewport(0, 0, width_, height_);
}

Picture Framebuffer::Read() {
    Bind();
    Picture picture;
    picture.width = width_;
    picture.height = height_;
    const size_t rowBytes = static_cast<size_t>(width_) * 4;
    std::vector<std::uint8_t> bottomFirst(rowBytes * static_cast<size_t>(height_));
    // A row takes width * 4 bytes, a multiple of four, so this alignment adds no padding and the
    // buffer size is exact.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomFirst.data());
    // GL counts rows from the bottom; a picture is read from the top.
    picture.rgba.resize(bottomFirst.size());
    // With height 3, picture row 0 comes from GL row 2, row 1 from row 1 and row 2 from row 0.
    for (int row = 0; row < height_; ++row)
        std::memcpy(picture.rgba.data() + static_cast<size_t>(row) * rowBytes,
                    bottomFirst.data() + static_cast<size_t>(height_ - 1 - row) * rowBytes,
                    rowBytes);
    return picture;
}

}  // namespace engine::render
