#include "native/video_player/TextureUpload.h"

#include <EGL/egl.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/media/Log.h"

namespace native {
namespace {

bool HasExtension(const char* extensions, const char* name) {
    if (extensions == nullptr) return false;
    const size_t length = std::strlen(name);
    for (const char* at = std::strstr(extensions, name); at != nullptr; at = std::strstr(at + 1, name)) {
        bool starts = at == extensions || at[-1] == ' ';
        bool ends = at[length] == '\0' || at[length] == ' ';
        if (starts && ends) return true;
    }
    return false;
}

// Errors that earlier calls left pending (the loop is bounded: a lost
// context may report itself again and again).
void ClearPendingErrors() {
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

void UploadRowByRow(const media::PixelBuffer& picture, int width, int height) {
    const unsigned char* base = picture.BaseAddress();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, nullptr);
    for (int row = 0; row < height; ++row) {
        const unsigned char* rowStart = base + static_cast<ptrdiff_t>(row) * picture.BytesPerRow();
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, row, width, 1, GL_BGRA_EXT, GL_UNSIGNED_BYTE, rowStart);
    }
}

}  // namespace

PaddedRows PaddedRowsOfCurrentContext() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0;
    if (version != nullptr && std::sscanf(version, "OpenGL ES %d", &major) == 1 && major >= 3)
        return PaddedRows::OneCall;
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return HasExtension(extensions, "GL_EXT_unpack_subimage") ? PaddedRows::OneCall : PaddedRows::RowByRow;
}

unsigned CreateVideoTexture() {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLfloat>(GL_CLAMP_TO_EDGE));
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLfloat>(GL_CLAMP_TO_EDGE));
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

UploadResult UploadPicture(unsigned texture, const media::PixelBuffer& picture, int width, int height,
                           PaddedRows paddedRows) {
    const unsigned char* base = picture.BaseAddress();
    if (base == nullptr || width <= 0 || height <= 0) return {};
    if (picture.Width() < width || picture.Height() < height) return {};
    ClearPendingErrors();
    glBindTexture(GL_TEXTURE_2D, texture);
    // A name that is no 2D texture leaves the binding as it was: nothing
    // must go into whatever texture that is.
    if (GLenum error = glGetError(); error != GL_NO_ERROR) return {false, error};
    const int rowPixels = picture.BytesPerRow() / 4;
    if (rowPixels == width) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, base);
    } else if (paddedRows == PaddedRows::OneCall && picture.BytesPerRow() % 4 == 0) {
        glPixelStorei(GL_UNPACK_ROW_LENGTH_EXT, rowPixels);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, base);
        glPixelStorei(GL_UNPACK_ROW_LENGTH_EXT, 0);
    } else {
        UploadRowByRow(picture, width, height);
    }
    const GLenum error = glGetError();
    glBindTexture(GL_TEXTURE_2D, 0);
    return {error == GL_NO_ERROR, error};
}

bool TextureUploader::Upload(unsigned& texture, const media::PixelBuffer& picture, int width, int height) {
    if (texture == 0) texture = OwnTexture();
    if (!paddedRows_) paddedRows_ = PaddedRowsOfCurrentContext();
    const UploadResult result = UploadPicture(texture, picture, width, height, *paddedRows_);
    if (result.glError != GL_NO_ERROR && !failureLogged_) {
        failureLogged_ = true;
        char code[16];
        std::snprintf(code, sizeof code, "0x%04X", result.glError);
        media::Log("Error - the video frame could not be uploaded to texture " + std::to_string(texture) +
                   ": GL error " + code);
    }
    return result.uploaded;
}

unsigned TextureUploader::OwnTexture() {
    if (ownTexture_ == 0) {
        ownTexture_ = CreateVideoTexture();
        ownTextureContext_ = eglGetCurrentContext();
    }
    return ownTexture_;
}

unsigned TextureUploader::DeleteOwnTexture() {
    const GLuint name = ownTexture_;
    if (name != 0 && eglGetCurrentContext() == ownTextureContext_) glDeleteTextures(1, &name);
    ownTexture_ = 0;
    ownTextureContext_ = nullptr;
    return name;
}

}  // namespace native
