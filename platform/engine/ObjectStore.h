#pragma once
// Engine-internal: ownership of all engine objects and the object lifecycle
// (creation, Awake, destruction). Not for scripts.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/ScriptBehaviour.h"
#include "platform/engine/Transform.h"

namespace engine {

// The enabled flag of behaviours, renderers and colliders; none for others.
std::optional<bool> EnabledOf(const Component& component);
void SetEnabledOf(Component& component, bool enabled);

class ObjectStore {
public:
    // Takes ownership; the object becomes reachable through Ref handles.
    static void Adopt(const std::shared_ptr<Object>& object);
    template <class T>
    static Ref<T> Adopt(std::shared_ptr<T> object) {
        Adopt(std::static_pointer_cast<Object>(object));
        return Ref<T>(std::weak_ptr<T>(object));
    }
    // Live objects in creation order.
    static std::vector<std::shared_ptr<Object>> All();
    static std::size_t Count();

    static Ref<GameObject> NewGameObject(std::string name);
    // Attaches without Awake and without required components.
    static Ref<Component> Attach(GameObject& owner, std::shared_ptr<Component> component);
    static void SetPrefab(GameObject& root, bool prefab);

    // While deferred, nothing is awoken (the scene loader builds objects).
    static void SetAwakeDeferred(bool deferred);
    static bool AwakeDeferred();
    // Awake for not yet awoken behaviours of this object and its active
    // descendants, when it is active in the hierarchy.
    static void AwakeTree(GameObject& root);
    // Awake for every not yet awoken behaviour on an active object.
    static void AwakeAll();

    static void MarkStarted(ScriptBehaviour& behaviour) { behaviour.started_ = true; }

    static void RequestDestroy(const Ref<Object>& object);
    static void FlushDestroyRequests();
    static void DestroyNow(const Ref<Object>& object, bool sendOnDestroy);
    // Forgets every object without messages (engine reset).
    static void Clear();

private:
    static void AwakeOne(ScriptBehaviour& behaviour);
    static void CollectTree(GameObject& root, std::vector<std::shared_ptr<Object>>& out);
    static void Release(const std::shared_ptr<Object>& object);
};

}  // namespace engine
