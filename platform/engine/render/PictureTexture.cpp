/*
 * Keeps one GL texture that successive pictures are uploaded into. The texture is made on the
 * first upload and its storage is reused while the size stays the same. Rows go up top first, so v
 * = 0 is the picture's top row.
 */
#include "platform/engine/render/PictureTexture.h"

#include "platform/gl/EglContext.h"

#include <GLES2/gl2.h>

#include <stdexcept>
#include <string>

namespace engine::render {

PictureTexture::~PictureTexture() {
    if (name_ != 0 && gl::IsContextCurrent()) glDeleteTextures(1, &name_);
}

void PictureTexture::Upload(const Picture& picture) {
    if (!picture.Valid()) throw std::invalid_argument("picture to upload is malformed");
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // Both checks come before the texture is touched, so a refused picture leaves the previous one
    // intact.
    if (picture.width > maxSize || picture.height > maxSize)
        throw std::invalid_argument("picture of " + std::to_string(picture.width) + "x" +
                                    std::to_string(picture.height) +
                                    " is larger than a texture can be");
    if (name_ == 0) {
        glGenTextures(1, &name_);
        glBindTexture(GL_TEXTURE_2D, name_);
        // No mipmaps are uploaded, so the filter must not ask for them.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glBindTexture(GL_TEXTURE_2D, name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // An equal size only overwrites the pixels; another size allocates new storage under the same
    // name, so the name held by users stays good.
    if (picture.width == width_ && picture.height == height_) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE,
                        picture.rgba.data());
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, picture.width, picture.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, picture.rgba.data());
        width_ = picture.width;
        height_ = picture.height;
    }
}

}  // namespace engine::render
