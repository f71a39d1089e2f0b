/*
 * Allocates picture memory with FFmpeg's allocator, so it has to be released with av_free.
 */
#include "platform/media/SampleBuffer.h"

#include <new>

extern "C" {
#include <libavutil/mem.h>
}

namespace media {
namespace {

constexpr int kRowAlignment = 64;

// A width of 17 needs 68 bytes, which rounds up to 128.
int PaddedRowBytes(int width) {
    int bytes = width * 4;
    return (bytes + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
}

}  // namespace

void PixelBuffer::Freer::operator()(uint8_t* data) const { av_free(data); }

PixelBuffer::PixelBuffer(int width, int height)
    : width_(width), height_(height), bytesPerRow_(PaddedRowBytes(width)) {
    // A picture of zero bytes still gets one byte, so a null result means only that memory ran
    // out.
    data_.reset(static_cast<uint8_t*>(av_malloc(ByteCount() == 0 ? 1 : ByteCount())));
    if (!data_) throw std::bad_alloc();
}

}  // namespace media
