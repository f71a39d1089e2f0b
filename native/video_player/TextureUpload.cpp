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

// Sets GL_UNPACK_ROW_LENGTH for a picture whose padded rows go up in one
// call, and puts it back to 0 after.
class RowLength {
public:
    RowLength(const media::PixelBuffer& picture, bool set) : set_(set) {
        if (set_) glPixelStorei(GL_UNPACK_ROW_LENGTH_EXT, picture.BytesPerRow() / 4);
    }
    ~RowLength() {
        if (set_) glPixelStorei(GL_UNPACK_ROW_LENGTH_EXT, 0);
    }
    RowLength(const RowLength&) = delete;
    RowLength& operator=(const RowLength&) = delete;

private:
    const bool set_;
};

// Replaces the pixels of the bound texture's image, which has the size.
void WritePixels(const media::PixelBuffer& picture, int width, int height, bool oneCall, bool padded) {
    const unsigned char* base = picture.BaseAddress();
    if (oneCall) {
        RowLength rowLength(picture, padded);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_BGRA_EXT, GL_UNSIGNED_BYTE, base);
        return;
    }
    for (int row = 0; row < height; ++row) {
        const unsigned char* rowStart = base + static_cast<ptrdiff_t>(row) * picture.BytesPerRow();
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, row, width, 1, GL_BGRA_EXT, GL_UNSIGNED_BYTE, rowStart);
    }
}

// Specifies the bound texture's image anew in the picture's size.
void SpecifyImage(const media::PixelBuffer& picture, int width, int height, bool oneCall, bool padded) {
    if (oneCall) {
        RowLength rowLength(picture, padded);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, picture.BaseAddress());
        return;
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, nullptr);
    WritePixels(picture, width, height, false, padded);
}

// Whether the bound texture's image is already RGBA of the size.
bool HoldsImageOf(const UploadWays& ways, int width, int height) {
    if (ways.levelQuery == nullptr) return false;
    GLint heldWidth = 0, heldHeight = 0, format = 0;
    ways.levelQuery(GL_TEXTURE_2D, 0, UploadWays::kTextureWidth, &heldWidth);
    ways.levelQuery(GL_TEXTURE_2D, 0, UploadWays::kTextureHeight, &heldHeight);
    ways.levelQuery(GL_TEXTURE_2D, 0, UploadWays::kTextureInternalFormat, &format);
    return heldWidth == width && heldHeight == height && format == GL_RGBA;
}

}  // namespace

UploadWays UploadWaysOfCurrentContext() {
    UploadWays ways;
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0, minor = 0;
    if (version == nullptr || std::sscanf(version, "OpenGL ES %d.%d", &major, &minor) != 2) major = minor = 0;
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (major >= 3 || HasExtension(extensions, "GL_EXT_unpack_subimage")) ways.paddedRows = PaddedRows::OneCall;
    if (major > 3 || (major == 3 && minor >= 1))
        ways.levelQuery = reinterpret_cast<UploadWays::LevelQuery>(eglGetProcAddress("glGetTexLevelParameteriv"));
    return ways;
}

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

UploadResult UploadPicture(unsigned texture, const media::PixelBuffer& picture, int width, int height,
                           const UploadWays& ways) {
    if (picture.BaseAddress() == nullptr || width <= 0 || height <= 0) return {};
    if (picture.Width() < width || picture.Height() < height) return {};
    ClearPendingErrors();
    glBindTexture(GL_TEXTURE_2D, texture);
    // A name that is no 2D texture leaves the binding as it was: nothing
    // must go into whatever texture that is.
    if (GLenum error = glGetError(); error != GL_NO_ERROR) return {false, error};
    const bool padded = picture.BytesPerRow() != width * 4;
    const bool oneCall = !padded || (ways.paddedRows == PaddedRows::OneCall && picture.BytesPerRow() % 4 == 0);
    bool replaced = false;
    if (HoldsImageOf(ways, width, height)) {
        WritePixels(picture, width, height, oneCall, padded);
        replaced = glGetError() == GL_NO_ERROR;  // else the image is specified anew below
    }
    if (!replaced) SpecifyImage(picture, width, height, oneCall, padded);
    const GLenum error = glGetError();
    glBindTexture(GL_TEXTURE_2D, 0);
    return {error == GL_NO_ERROR, error};
}

bool TextureUploader::Upload(unsigned& texture, const media::PixelBuffer& picture, int width, int height) {
    if (texture == 0) texture = OwnTexture();
    if (!ways_) ways_ = UploadWaysOfCurrentContext();
    const UploadResult result = UploadPicture(texture, picture, width, height, *ways_);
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
