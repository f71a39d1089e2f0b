#pragma once
// A decoded video frame: its presentation time and its picture in 32-bit
// BGRA, rows padded to a 64-byte multiple as the platform's pixel buffers are.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace media {

class PixelBuffer {
public:
    PixelBuffer(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }
    int BytesPerRow() const { return bytesPerRow_; }
    uint8_t* BaseAddress() { return data_.get(); }
    const uint8_t* BaseAddress() const { return data_.get(); }
    size_t ByteCount() const { return static_cast<size_t>(bytesPerRow_) * static_cast<size_t>(height_); }

private:
    struct Freer {
        void operator()(uint8_t* data) const;
    };
    int width_;
    int height_;
    int bytesPerRow_;
    std::unique_ptr<uint8_t, Freer> data_;
};

struct SampleBuffer {
    double presentationTime = 0;  // seconds
    PixelBuffer pixels;
};

using SampleBufferPtr = std::unique_ptr<SampleBuffer>;

}  // namespace media
