#pragma once
// A GL texture owned by the drawing, filled from a Picture.

#include "platform/engine/render/Picture.h"

namespace engine::render {

// A texture the drawing is given: a GL name and the size of the picture in
// it (GLES2 cannot ask a texture for its size). `firstRowOnTop` says the
// texture holds the picture's top row first, as the engine's textures, the
// video player's frames and the drawing's own uploads all do.
struct TextureView {
    unsigned name = 0;
    int width = 0;
    int height = 0;
    bool firstRowOnTop = true;
};

class PictureTexture {
public:
    PictureTexture() = default;
    ~PictureTexture();
    PictureTexture(const PictureTexture&) = delete;
    PictureTexture& operator=(const PictureTexture&) = delete;

    // Replaces the contents with `picture` (rows top first, as stored).
    // Needs a current GL context; throws std::invalid_argument for a
    // malformed picture.
    void Upload(const Picture& picture);
    TextureView View() const { return TextureView{name_, width_, height_, true}; }

private:
    unsigned name_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace engine::render
