#pragma once
// The one shader program everything on screen is drawn with: triangles of
// textured or plain vertices, tinted by a colour, through a matrix.

#include "platform/engine/render/DrawList.h"
#include "platform/engine/render/Matrix.h"

#include <cstddef>

namespace engine::render {

struct Vertex {
    float x = 0;
    float y = 0;
    float z = 0;
    float u = 0;
    float v = 0;
};

enum class Fill {
    Solid,     // the colour alone
    Texture,   // the texture's RGBA times the colour
    Coverage,  // the colour, its alpha times the texture's alpha (glyphs)
};

struct FillStyle {
    Fill fill = Fill::Solid;
    unsigned texture = 0;
    Color color;
    // Texture coordinates become uv * uvScale + uvOffset; with `repeat` the
    // result wraps around in the shader, so a flipped or tiled material works
    // on textures whose own wrap mode clamps (as non-power-of-two textures
    // must in GLES2).
    Vec2 uvScale{1, 1};
    Vec2 uvOffset{0, 0};
    bool repeat = false;
    // Samples rows in reverse (v becomes 1 - v after the wrap).
    bool flipRows = false;
};

class QuadPipeline {
public:
    // Compiles the program. Needs a current GL context; throws
    // std::runtime_error with the compiler's log when it fails.
    QuadPipeline();
    ~QuadPipeline();
    QuadPipeline(const QuadPipeline&) = delete;
    QuadPipeline& operator=(const QuadPipeline&) = delete;

    // Draws `count` vertices as triangles (three per triangle).
    void Draw(const Mat4& mvp, const Vertex* vertices, std::size_t count, const FillStyle& style);

private:
    unsigned program_ = 0;
    int mvp_ = -1;
    int uvScale_ = -1;
    int uvOffset_ = -1;
    int color_ = -1;
    int mode_ = -1;
    int repeat_ = -1;
    int flipRows_ = -1;
    int sampler_ = -1;
};

}  // namespace engine::render
