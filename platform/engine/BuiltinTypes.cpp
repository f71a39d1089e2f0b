// Registration of the engine's built-in component types.
#include "platform/engine/Camera.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"

namespace engine {
namespace {
const Registrar<Transform> kTransform("Transform");
const Registrar<Renderer> kRenderer("Renderer");
const Registrar<BoxCollider> kBoxCollider("BoxCollider");
const Registrar<Camera> kCamera("Camera");
}  // namespace
}  // namespace engine
