#pragma once
// Moving a decoded BGRA picture into a GL texture on the calling thread,
// which must have a current GLES context.

#include <optional>

#include "platform/media/SampleBuffer.h"

namespace native {

// How a picture whose rows hold more bytes than its width goes up.
enum class PaddedRows {
    OneCall,   // GL_UNPACK_ROW_LENGTH skips the padding (GLES 3, or GLES 2 with GL_EXT_unpack_subimage)
    RowByRow,  // one glTexSubImage2D per row
};

// How the current context takes padded rows.
PaddedRows PaddedRowsOfCurrentContext();

// A new texture with linear filters and edges clamped; texture 0 stays bound.
unsigned CreateVideoTexture();

struct UploadResult {
    bool uploaded = false;
    unsigned glError = 0;  // the GL error the upload raised, 0 (GL_NO_ERROR) when none
};

// Specifies the whole image of `texture` anew as width x height RGBA from
// the picture's BGRA pixels, in one call unless the rows are padded and the
// context cannot skip the padding. A picture smaller than width x height is
// not uploaded (and raises no error). Errors left pending by earlier GL
// calls are cleared first, so that the result tells of this upload only.
UploadResult UploadPicture(unsigned texture, const media::PixelBuffer& picture, int width, int height,
                           PaddedRows paddedRows);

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
    std::optional<PaddedRows> paddedRows_;  // learnt at the first upload
    bool failureLogged_ = false;
};

}  // namespace native
