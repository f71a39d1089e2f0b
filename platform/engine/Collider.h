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
    // True when casts can hit it: enabled, on an object active in the hierarchy.
    bool IsHittable() const;
    // Casts against this collider only; true and the nearest hit within
    // maxDistance when the ray meets it from outside (a ray starting inside
    // the collider does not hit it). A collider that is not hittable is
    // never hit, as in the real engine.
    bool Raycast(const Ray& ray, RaycastHit& hit,
                 float maxDistance = std::numeric_limits<float>::infinity()) const;

protected:
    // The cast against the shape alone, whatever the collider's state.
    virtual bool CastShape(const Ray& ray, RaycastHit& hit, float maxDistance) const = 0;

private:
    bool enabled_ = true;
};

class BoxCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void set_center(Vector3 c) { center_ = c; }
    Vector3 size() const { return size_; }
    void set_size(Vector3 s) { size_ = s; }
protected:
    bool CastShape(const Ray& ray, RaycastHit& hit, float maxDistance) const override;

private:
    Vector3 center_;
    Vector3 size_ = Vector3::one();
};

}  // namespace engine
