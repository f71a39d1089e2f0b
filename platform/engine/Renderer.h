#pragma once
// Renderer: draws a mesh with its own material when enabled.
// Meshes: Plane, 10 x 10 units in the XZ plane facing +Y, centred; Quad,
// 1 x 1 in the XY plane facing -Z (towards a camera looking along +Z).

#include "platform/engine/Component.h"
#include "platform/engine/Material.h"

namespace engine {

enum class MeshKind { None = 0, Plane = 1, Quad = 2 };

class Renderer : public Component {
public:
    bool enabled() const { return enabled_; }
    void set_enabled(bool value) { enabled_ = value; }
    // The renderer's own material, made on first use.
    Ref<Material> material();
    // The material as it is, none when the renderer has none yet: for readers
    // (the frame drawer) that must not make one.
    Ref<Material> sharedMaterial() const { return material_; }
    void set_material(const Ref<Material>& material) { material_ = material; }
    MeshKind mesh() const { return mesh_; }
    void set_mesh(MeshKind mesh) { mesh_ = mesh; }
    // True when it draws: enabled and on an object active in the hierarchy.
    bool isVisible() const;

private:
    bool enabled_ = true;
    MeshKind mesh_ = MeshKind::None;
    Ref<Material> material_;
};

}  // namespace engine
