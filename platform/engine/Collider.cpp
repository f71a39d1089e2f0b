#include "platform/engine/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Transform.h"

namespace engine {

Ref<Transform> RaycastHit::transform() const {
    return collider ? collider->transform() : Ref<Transform>();
}

bool Collider::IsHittable() const {
    if (!enabled_) return false;
    auto go = gameObject();
    return go && go->activeInHierarchy();
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    return IsHittable() && CastShape(ray, hit, maxDistance);
}

bool BoxCollider::CastShape(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    auto t = transform();
    if (!t) return false;
    // Slab test in the box's local space; distances are measured in world units.
    const Matrix4x4 toLocal = t->worldToLocalMatrix();
    const Vector3 origin = toLocal.MultiplyPoint3x4(ray.origin);
    const Vector3 dir = toLocal.MultiplyVector(ray.direction);
    const Vector3 half = size_ * 0.5f;
    const float o[3] = {origin.x - center_.x, origin.y - center_.y, origin.z - center_.z};
    const float d[3] = {dir.x, dir.y, dir.z};
    const float h[3] = {std::abs(half.x), std::abs(half.y), std::abs(half.z)};
    float tNear = 0;
    float tFar = std::numeric_limits<float>::infinity();
    int nearAxis = -1;
    float nearSign = 0;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(d[axis]) < 1e-12f) {
            if (o[axis] < -h[axis] || o[axis] > h[axis]) return false;
            continue;
        }
        float t1 = (-h[axis] - o[axis]) / d[axis];
        float t2 = (h[axis] - o[axis]) / d[axis];
        float sign = -1;
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1;
        }
        if (t1 > tNear) {
            tNear = t1;
            nearAxis = axis;
            nearSign = sign;
        }
        tFar = std::min(tFar, t2);
        if (tNear > tFar) return false;
    }
    // A ray that starts inside the box does not hit it (its surface faces outwards).
    if (nearAxis < 0) return false;
    // The local parameter equals the world one: dir is the world direction mapped linearly.
    const Vector3 point = ray.origin + ray.direction * tNear;
    const float distance = Vector3::Distance(point, ray.origin);
    if (distance > maxDistance) return false;
    Vector3 localNormal;
    if (nearAxis == 0) localNormal = {nearSign, 0, 0};
    if (nearAxis == 1) localNormal = {0, nearSign, 0};
    if (nearAxis == 2) localNormal = {0, 0, nearSign};
    hit.point = point;
    hit.distance = distance;
    hit.normal = (t->rotation() * localNormal).normalized();
    hit.collider = RefTo(static_cast<const Collider*>(this));
    return true;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask) {
    const Ray ray(origin, direction);
    bool found = false;
    RaycastHit best;
    for (const auto& collider : Object::FindObjectsOfType<Collider>()) {
        auto go = collider->gameObject();
        const int layer = go->layer();
        if (layer < 0 || layer > 31 || (layerMask & (1 << layer)) == 0) continue;
        RaycastHit candidate;
        if (collider->Raycast(ray, candidate, maxDistance) && (!found || candidate.distance < best.distance)) {
            best = candidate;
            found = true;
        }
    }
    if (found) hit = best;
    return found;
}

}  // namespace engine
