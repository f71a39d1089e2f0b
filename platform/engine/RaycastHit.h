#pragma once
// The result of a ray cast.

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace engine {

class Collider;
class Transform;

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Ref<Collider> collider;
    Ref<Transform> transform() const;
};

}  // namespace engine
