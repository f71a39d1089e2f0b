#pragma once
// A decoded video frame: its presentation time and its picture in 32-bit
// BGRA, rows padded to a 64-byte multiple as the platform's pixel buffers are.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace media {

class PixelBufferPool;

class PixelBuffer {
public:
    // A buffer of its own memory, freed with it.
    PixelBuffer(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }
    int BytesPerRow() const { return bytesPerRow_; }
    uint8_t* BaseAddress() { return data_.get(); }
    const uint8_t* BaseAddress() const { return data_.get(); }
    size_t ByteCount() const { return static_cast<size_t>(bytesPerRow_) * static_cast<size_t>(height_); }

private:
    friend class PixelBufferPool;
    struct Recycler;
    // Gives the memory back to the pool it came from while that pool still
    // exists and has room, else to the system.
    struct Freer {
        std::weak_ptr<Recycler> pool;
        void operator()(uint8_t* data) const;
    };
    PixelBuffer(int width, int height, uint8_t* data, std::weak_ptr<Recycler> pool);

    int width_;
    int height_;
    int bytesPerRow_;
    std::unique_ptr<uint8_t, Freer> data_;
};

// Pixel buffers of one size whose memory is used again once they are
// released, as the platform's pixel buffer pools do: a new picture takes the
// memory of one let go before instead of fresh pages from the system, which
// at 1080p (8 MB a picture) cost a third of the decoding time when a reader
// on its own thread hands every picture to another thread. Buffers may be
// released on any thread, also after the pool is gone.
class PixelBufferPool {
public:
    // Keeps at most `keep` released buffers' memory.
    PixelBufferPool(int width, int height, size_t keep);
    PixelBuffer Make();

private:
    int width_;
    int height_;
    std::shared_ptr<PixelBuffer::Recycler> recycler_;
};

struct SampleBuffer {
    double presentationTime = 0;  // seconds
    PixelBuffer pixels;
};

using SampleBufferPtr = std::unique_ptr<SampleBuffer>;

}  // namespace media
