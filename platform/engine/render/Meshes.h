#pragma once
// The world-space meshes the scene's renderers use, and how one is drawn.

#include "platform/engine/render/DrawList.h"
#include "platform/engine/render/Matrix.h"
#include "platform/engine/render/QuadPipeline.h"

#include <array>

namespace engine::render {

enum class Mesh {
    // 10 x 10 units in the XZ plane around the origin, facing +Y; u grows
    // along +X and v along +Z.
    Plane,
    // 1 x 1 unit in the XY plane around the origin, facing -Z; u grows along
    // +X and v along +Y.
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
    Color tint;
};

}  // namespace engine::render
