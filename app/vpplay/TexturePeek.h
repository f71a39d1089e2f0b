#pragma once
// Tells whether a texture's picture changed since the last look, by reading
// back its middle row through a framebuffer (cheap even for large videos).

#include <cstdint>
#include <vector>

class TexturePeek {
public:
    TexturePeek(unsigned texture, int width, int height);
    ~TexturePeek();
    TexturePeek(const TexturePeek&) = delete;
    TexturePeek& operator=(const TexturePeek&) = delete;

    // True when the middle row differs from the one seen last time.
    bool Changed();

private:
    unsigned texture_;
    int width_;
    int height_;
    unsigned framebuffer_ = 0;
    std::vector<uint8_t> row_;
    uint64_t lastHash_ = 0;
};
