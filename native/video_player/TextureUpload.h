#pragma once
// Moving a decoded BGRA picture into a GL texture on the calling thread,
// which must have a current GLES context.

#include <GLES2/gl2.h>

#include <optional>

#include "platform/media/SampleBuffer.h"

namespace native {

// How a picture whose rows hold more bytes than its width goes up.
enum class PaddedRows {
    OneCall,   // GL_UNPACK_ROW_LENGTH skips the padding (GLES 3, or GLES 2 with GL_EXT_unpack_subimage)
    RowByRow,  // one call per row
};

// What the current context offers an upload.
struct UploadWays {
    PaddedRows paddedRows = PaddedRows::RowByRow;
    // GLES 3.1's glGetTexLevelParameteriv. With it, a texture that already
    // holds an RGBA image of the picture's size only has its pixels
    // replaced, which costs less than specifying the image anew.
    using LevelQuery = void(GL_APIENTRY*)(GLenum target, GLint level, GLenum name, GLint* value);
    LevelQuery levelQuery = nullptr;
    // The names it answers (GLES 3.1's, which the GLES 2 header lacks).
    static constexpr GLenum kTextureWidth = 0x1000;
    static constexpr GLenum kTextureHeight = 0x1001;
    static constexpr GLenum kTextureInternalFormat = 0x1003;
};

UploadWays UploadWaysOfCurrentContext();

// A new texture with linear filters and edges clamped; texture 0 stays bound.
unsigned CreateVideoTexture();

struct UploadResult {
    bool uploaded = false;
    unsigned glError = 0;  // the GL error the upload raised, 0 (GL_NO_ERROR) when none
};

// Makes the whole image of `texture` a width x height RGBA copy of the
// picture's BGRA pixels, whatever the texture held before: in one call
// unless the rows are padded and the context cannot skip the padding. A
// picture smaller than width x height is not uploaded (and raises no
// error). Errors left pending by earlier GL calls are cleared first, so
// that the result tells of this upload only.
UploadResult UploadPicture(unsigned texture, const media::PixelBuffer& picture, int width, int height,
                           const UploadWays& ways);

// The upload side of one player: the texture it makes when the caller gave
// none, which goes with the player; how padded rows go up on its context;
// and the single log line of a failed upload.
class TextureUploader {
public:
    // Uploads the picture into `texture`; when that is 0, into the
    // uploader's own texture, whose name it then takes. True when the
    // picture went up.
    bool Upload(unsigned& texture, const media::PixelBuffer& picture, int width, int height);
    // Deletes the uploader's own texture when the context it was made in is
    // current (otherwise it goes with that context). Gives its name, or 0
    // when there was none.
    unsigned DeleteOwnTexture();

private:
    unsigned OwnTexture();

    unsigned ownTexture_ = 0;
    const void* ownTextureContext_ = nullptr;
    std::optional<UploadWays> ways_;  // learnt at the first upload
    bool failureLogged_ = false;
};

}  // namespace native
