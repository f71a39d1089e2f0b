/*
 * Lists each mesh's corners as two triangles sharing the a-c edge; placing and sizing are left to
 * the matrix given with the draw.
 */
#include "platform/engine/render/Meshes.h"

namespace engine::render {

std::array<Vertex, 6> MeshVertices(Mesh mesh) {
    if (mesh == Mesh::Plane) {
        const Vertex a{5, 0, 5, 0, 0}, b{-5, 0, 5, 1, 0}, c{-5, 0, -5, 1, 1}, d{5, 0, -5, 0, 1};
        return {a, b, c, a, c, d};
    }
    const Vertex a{-0.5f, -0.5f, 0, 0, 0}, b{0.5f, -0.5f, 0, 1, 0}, c{0.5f, 0.5f, 0, 1, 1},
        d{-0.5f, 0.5f, 0, 0, 1};
    return {a, b, c, a, c, d};
}

}  // namespace engine::render
