#include "platform/engine/Object.h"

#include "platform/engine/ObjectStore.h"

namespace engine {

Ref<GameObject> Object::Instantiate(const Ref<GameObject>& original) {
    if (!original) throw NullReferenceException("The object to instantiate is null.");
    throw NotSupportedException("Instantiate is not available yet");
}

Ref<GameObject> Object::Instantiate(const Ref<GameObject>& original, Vector3 position, Quaternion rotation) {
    auto copy = Instantiate(original);
    copy->transform()->set_position(position);
    copy->transform()->set_rotation(rotation);
    return copy;
}

}  // namespace engine
