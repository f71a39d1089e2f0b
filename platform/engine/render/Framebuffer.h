#pragma once
// An off-screen colour and depth target of a fixed size.

#include "platform/engine/render/Picture.h"

namespace engine::render {

class Framebuffer {
public:
    // Needs a current GL context. Throws std::runtime_error when the size is
    // not positive or beyond the driver's limit, or the target is incomplete.
    Framebuffer(int width, int height);
    ~Framebuffer();
    Framebuffer(const Framebuffer&) = delete;
    Framebuffer& operator=(const Framebuffer&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Makes this the target of drawing, over its whole size.
    void Bind();
    // The colour contents, rows top first.
    Picture Read();

private:
    int width_;
    int height_;
    unsigned framebuffer_ = 0;
    unsigned colour_ = 0;
    unsigned depth_ = 0;
};

}  // namespace engine::render
