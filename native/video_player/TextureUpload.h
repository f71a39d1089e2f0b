#pragma once
// Moving a decoded BGRA picture into a GL texture on the calling thread,
// which must have a current GLES context.

#include "platform/media/SampleBuffer.h"

namespace native {

// A new texture with linear filters and edges clamped; texture 0 stays bound.
unsigned CreateVideoTexture();

// Specifies the whole image of `texture` anew as width x height RGBA from
// the picture's BGRA pixels: in one call when the rows hold exactly the
// width, else row by row. A picture smaller than width x height is not
// uploaded (false).
bool UploadPicture(unsigned texture, const media::PixelBuffer& picture, int width, int height);

}  // namespace native
