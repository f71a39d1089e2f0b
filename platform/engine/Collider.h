#pragma once
// Colliders. A BoxCollider is an oriented box (centre and size in the
// object's local space, scaled and rotated by its transform).

#include <limits>

#include "platform/engine/Component.h"
#include "platform/engine/RaycastHit.h"

namespace engine {

class Collider : public Component {
public:
    bool enabled() const { return enabled_; }
    void set_enabled(bool value) { enabled_ = value; }
    // Casts against this collider only, whether enabled or not; true and the
    // nearest hit within maxDistance when the ray meets it from outside (a
    // ray starting inside the collider does not hit it).
    virtual bool Raycast(const Ray& ray, RaycastHit& hit,
                         float maxDistance = std::numeric_limits<float>::infinity()) const = 0;

private:
    bool enabled_ = true;
};

class BoxCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void set_center(Vector3 c) { center_ = c; }
    Vector3 size() const { return size_; }
    void set_size(Vector3 s) { size_ = s; }
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const override;
    using Collider::Raycast;

private:
    Vector3 center_;
    Vector3 size_ = Vector3::one();
};

}  // namespace engine
