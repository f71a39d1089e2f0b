// The pool that lets a new picture use the memory of one released before.

#include <gtest/gtest.h>

#include <optional>
#include <thread>
#include <vector>

#include "platform/media/SampleBuffer.h"

namespace {

TEST(PixelBufferPoolTest, AReleasedPictureLendsItsMemoryToTheNextOne) {
    media::PixelBufferPool pool(322, 240, 2);
    std::optional<media::PixelBuffer> first = pool.Make();
    EXPECT_EQ(first->Width(), 322);
    EXPECT_EQ(first->Height(), 240);
    EXPECT_EQ(first->BytesPerRow(), 1344);  // 1288 bytes padded to 64
    const uint8_t* memory = first->BaseAddress();
    first.reset();
    media::PixelBuffer second = pool.Make();
    EXPECT_EQ(second.BaseAddress(), memory);
}

TEST(PixelBufferPoolTest, PicturesMayOutliveThePoolAndGoOnAnyThread) {
    std::vector<media::PixelBuffer> pictures;
    {
        media::PixelBufferPool pool(64, 48, 1);
        for (int i = 0; i < 3; ++i) pictures.push_back(pool.Make());
        pictures.pop_back();  // kept by the pool
        pictures.pop_back();  // the pool is full: back to the system
        // The pool goes while a picture is still held.
    }
    // Released on another thread after the pool is gone (AddressSanitizer
    // tells a double free or a leak).
    std::thread([&pictures] { pictures.clear(); }).join();
}

}  // namespace
