#include "platform/media/SampleBuffer.h"

#include <new>
#include <utility>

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

uint8_t* Allocate(size_t bytes) {
    auto* data = static_cast<uint8_t*>(av_malloc(bytes == 0 ? 1 : bytes));
    if (data == nullptr) throw std::bad_alloc();
    return data;
}

}  // namespace

// The memory of released buffers, waiting to serve new ones.
struct PixelBuffer::Recycler {
    explicit Recycler(size_t keep) : keep(keep) {}
    ~Recycler() {
        for (uint8_t* data : released) av_free(data);
    }
    Recycler(const Recycler&) = delete;
    Recycler& operator=(const Recycler&) = delete;

    const size_t keep;
    std::mutex mutex;
    std::vector<uint8_t*> released;
};

void PixelBuffer::Freer::operator()(uint8_t* data) const {
    if (std::shared_ptr<Recycler> recycler = pool.lock()) {
        std::lock_guard<std::mutex> lock(recycler->mutex);
        if (recycler->released.size() < recycler->keep) {
            recycler->released.push_back(data);
            return;
        }
    }
    av_free(data);
}

PixelBuffer::PixelBuffer(int width, int height)
    : width_(width), height_(height), bytesPerRow_(PaddedRowBytes(width)) {
    data_.reset(Allocate(ByteCount()));
}

PixelBuffer::PixelBuffer(int width, int height, uint8_t* data, std::weak_ptr<Recycler> pool)
    : width_(width), height_(height), bytesPerRow_(PaddedRowBytes(width)), data_(data, Freer{std::move(pool)}) {}

PixelBufferPool::PixelBufferPool(int width, int height, size_t keep)
    : width_(width), height_(height), recycler_(std::make_shared<PixelBuffer::Recycler>(keep)) {}

PixelBuffer PixelBufferPool::Make() {
    uint8_t* data = nullptr;
    {
        std::lock_guard<std::mutex> lock(recycler_->mutex);
        if (!recycler_->released.empty()) {
            data = recycler_->released.back();
            recycler_->released.pop_back();
        }
    }
    if (data == nullptr) data = Allocate(static_cast<size_t>(PaddedRowBytes(width_)) * static_cast<size_t>(height_));
    return PixelBuffer(width_, height_, data, recycler_);
}

}  // namespace media
