#pragma once
// Turns decoded pictures into 32-bit BGRA of one fixed size, with the colour
// matrix and range that the stream names. An untagged stream gets what
// players assume: BT.709 from 720 lines up, BT.601 below, limited range
// unless the pixel format itself is a full-range one.
//
// Not part of the layer's interface; the video decoder uses it.

#include "platform/media/Ffmpeg.h"
#include "platform/media/SampleBuffer.h"

namespace media {

class BgraConverter {
public:
    BgraConverter(int width, int height);

    // The picture scaled to the converter's size, time 0; none when it
    // cannot be converted.
    SampleBufferPtr Convert(const AVFrame& frame);

private:
    // The conversion of the last picture, kept while the next one has the
    // same size, format, matrix and range (they can change mid-stream).
    struct Source {
        int width = 0, height = 0, format = -1, matrix = -1;
        bool fullRange = false;
        bool operator==(const Source& other) const;
    };
    bool Prepare(const Source& source);

    const int width_;
    const int height_;
    Source source_;
    ffmpeg::ScalePtr scaler_;
    PixelBufferPool pictures_;
};

}  // namespace media
