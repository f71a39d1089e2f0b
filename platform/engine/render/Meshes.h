#pragma once
// The world-space meshes the scene's renderers use, and how one is drawn.

#include "platform/engine/render/DrawList.h"
#include "platform/engine/render/Matrix.h"
#include "platform/engine/render/QuadPipeline.h"

#include <array>

namespace engine::render {

enum class Mesh {
    // 10 x 10 units in the XZ plane around the origin, facing +Y. Its
    // texture coordinates run from (0, 0) at the corner (+5, 0, +5) to
    // (1, 1) at (-5, 0, -5): a video frame (top row first) shows upright,
    // seen with +Z up, on a plane mirrored in x, as video planes are.
    Plane,
    // 1 x 1 unit in the XY plane around the origin, facing -Z; (0, 0) at the
    // corner (-0.5, -0.5), u along +X and v along +Y.
    Quad,
};

// Two triangles covering the mesh.
std::array<Vertex, 6> MeshVertices(Mesh mesh);

struct MeshDraw {
    Mesh mesh = Mesh::Quad;
    Mat4 mvp = Identity();    // object to clip space
    unsigned texture = 0;     // a GL name; 0 draws the tint alone
    Vec2 textureScale{1, 1};  // the material's main-texture scale; (1, -1) flips v
    Vec2 textureOffset{0, 0};
    // Set for engine textures made from picture files. They hold the
    // picture's top row first, while materials address a picture from its
    // bottom row (v = 0 at the bottom), which the scripts' texture scales
    // assume. Textures the video player fills need no flip.
    bool flipRows = false;
    Color tint;
};

}  // namespace engine::render
