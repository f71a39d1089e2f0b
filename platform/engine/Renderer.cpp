/*
 * Creates a renderer's material when it is first asked for, and works out visibility from the
 * renderer's own flag and its object's place in the hierarchy.
 */
#include "platform/engine/Renderer.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/ObjectStore.h"

namespace engine {

Ref<Material> Material::Create() { return ObjectStore::Adopt(std::make_shared<Material>()); }

Ref<Material> Renderer::material() {
    // A destroyed material tests false too, so the next call makes a replacement.
    if (!material_) material_ = Material::Create();
    return material_;
}

bool Renderer::isVisible() const {
    auto go = gameObject();
    return enabled_ && go && go->activeInHierarchy();
}

}  // namespace engine
