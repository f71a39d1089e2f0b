/*
 * Holds size, format and pixels on the CPU side and builds the GL texture from them on demand. The
 * factories fill an object and pass it to ObjectStore::Adopt; GetNativeTextureID later uploads it
 * and stores the GL name together with its EGL context. The destructor and later calls compare
 * that pair with the current context.
 */
#include "platform/engine/Texture2D.h"

#include <EGL/egl.h>
#include <GLES2/gl2.h>

#include "platform/engine/ObjectStore.h"
#include "platform/gl/EglContext.h"

namespace engine {

Texture2D::Texture2D() = default;

Texture2D::~Texture2D() {
    // Delete only in the context that owns the name; elsewhere it may name another texture.
    if (glName_ != 0 && gl::IsContextCurrent() && eglGetCurrentContext() == glContext_) {
        const GLuint name = glName_;
        glDeleteTextures(1, &name);
    }
}

Ref<Texture2D> Texture2D::Create(int width, int height, TextureFormat format, bool /*mipmap*/) {
    auto texture = std::make_shared<Texture2D>();
    texture->width_ = width > 0 ? width : 0;
    texture->height_ = height > 0 ? height : 0;
    texture->format_ = format;
    return ObjectStore::Adopt(texture);
}

Ref<Texture2D> Texture2D::CreateWithPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    auto texture = std::make_shared<Texture2D>();
    // The buffer must hold exactly width * height * 4 bytes: 2 by 3 pixels need 24. Otherwise the
    // result is an empty 0 by 0 texture, so the upload cannot read past the buffer.
    const bool sizeOk = width > 0 && height > 0 &&
                        rgba.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    texture->width_ = sizeOk ? width : 0;
    texture->height_ = sizeOk ? height : 0;
    texture->format_ = TextureFormat::RGBA32;
    if (sizeOk) texture->pixels_ = std::move(rgba);
    return ObjectStore::Adopt(texture);
}

unsigned Texture2D::GetNativeTextureID() {
    if (!gl::IsContextCurrent()) return 0;
    void* context = eglGetCurrentContext();
    // Filter and wrap modes are read below this point only, so set them before the first call in a
    // context.
    if (glName_ != 0 && context == glContext_) return glName_;

    GLuint name = 0;
    glGenTextures(1, &name);
    if (name == 0) return 0;
    glBindTexture(GL_TEXTURE_2D, name);
    const GLint filter = filterMode() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    const GLint wrap = wrapMode() == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    // Only level 0 is uploaded, and GL's default minifying filter expects mipmaps; without this
    // line the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (width_ > 0 && height_ > 0) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels_.empty() ? nullptr : pixels_.data());
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glName_ = name;
    glContext_ = context;
    return glName_;
}

}  // namespace engine
