/*
 * Makes a texture and fills it from BGRA pictures. Creation and each completed upload leave
 * GL_TEXTURE_2D bound to 0, so a caller's own binding is lost.
 */
#include "native/video_player/TextureUpload.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstddef>

namespace native {

unsigned CreateVideoTexture() {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The default minifying filter needs mipmaps, which are not made here; without this the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLfloat>(GL_CLAMP_TO_EDGE));
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLfloat>(GL_CLAMP_TO_EDGE));
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

bool UploadPicture(unsigned texture, const media::PixelBuffer& picture, int width, int height) {
    const unsigned char* base = picture.BaseAddress();
    if (base == nullptr || width <= 0 || height <= 0) return false;
    if (picture.Width() < width || picture.Height() < height) return false;
    glBindTexture(GL_TEXTURE_2D, texture);
    // GLES2 has no row-length setting for unpacking, so padded rows go one by one: at width 640,
    // 2624-byte rows give 656 here.
    int rowPixels = picture.BytesPerRow() / 4;
    if (rowPixels == width) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, base);
    } else {
        // Null only reserves the storage that the row updates below need.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, nullptr);
        for (int row = 0; row < height; ++row) {
            const unsigned char* rowStart =
                base + static_cast<ptrdiff_t>(row) * picture.BytesPerRow();
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, row, width, 1, GL_BGRA_EXT, GL_UNSIGNED_BYTE, rowStart);
        }
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

}  // namespace native
