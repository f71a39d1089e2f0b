#pragma once
// World ray casts against the scene's colliders.

#include <limits>

#include "platform/engine/Math.h"
#include "platform/engine/RaycastHit.h"

namespace engine {

class Physics {
public:
    // Every layer except 2 ("Ignore Raycast").
    static constexpr int DefaultRaycastLayers = ~(1 << 2);

    // The nearest hit within maxDistance among enabled colliders on objects
    // active in the hierarchy whose layer is in layerMask.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        int layerMask = DefaultRaycastLayers);
    static bool Raycast(const Ray& ray, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        int layerMask = DefaultRaycastLayers) {
        return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask);
    }
};

}  // namespace engine
