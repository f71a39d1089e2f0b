#pragma once
// Object: the base of every engine object (game objects, components,
// textures, materials, fonts, text assets, and whatever Resources loads).
//
// The engine owns every Object; scripts reach them only through Ref<T>.
// Destruction:
//   - Destroy(obj) is deferred: the object stays alive until the end of the
//     current frame (step 9 of Engine::RunFrame), then it is destroyed.
//     Outside a frame, it is destroyed at the end of the next frame.
//   - DestroyImmediate(obj) destroys at once.
// Destroying a GameObject destroys its components and its children;
// OnDestroy reaches every behaviour that has had its Awake. Destroying a
// Transform on its own is refused with an error line (destroy the object).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace engine {

class GameObject;

class Object : public std::enable_shared_from_this<Object> {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // The object's name (a component answers with its game object's name).
    virtual std::string name() const;
    virtual void set_name(std::string name);
    // Unique per object in a run, increasing in creation order.
    std::int64_t GetInstanceID() const { return instanceId_; }

    static void Destroy(const Ref<Object>& object);
    static void DestroyImmediate(const Ref<Object>& object);

    // Every live object of type T, in creation order. For components, only
    // those on game objects active in the hierarchy (enabled or not);
    // prefab contents are never listed.
    template <class T>
    static std::vector<Ref<T>> FindObjectsOfType();
    // The first of FindObjectsOfType<T>(), or none.
    template <class T>
    static Ref<T> FindObjectOfType() {
        auto all = FindObjectsOfType<T>();
        return all.empty() ? Ref<T>() : all.front();
    }

    // A deep copy of a game object and its children, with their components
    // and the values of their registered fields; references that point into
    // the copied tree are redirected to the copy. The copy is active in the
    // scene (never a prefab); its Awake runs inside this call when active.
    static Ref<GameObject> Instantiate(const Ref<GameObject>& original);
    static Ref<GameObject> Instantiate(const Ref<GameObject>& original, Vector3 position,
                                       Quaternion rotation);

    bool IsDestroyed() const { return destroyed_; }

protected:
    // All live objects in creation order (engine-wide); used by the finds.
    static std::vector<std::shared_ptr<Object>> AllObjectsForFind();
    // True when this object may be listed by FindObjectsOfType.
    virtual bool IsFindable() const { return true; }

private:
    friend class ObjectStore;
    std::int64_t instanceId_;
    std::string name_;
    bool destroyed_ = false;
};

template <class T>
std::vector<Ref<T>> Object::FindObjectsOfType() {
    std::vector<Ref<T>> found;
    for (const auto& object : AllObjectsForFind()) {
        if (!object->IsFindable()) continue;
        if (auto typed = std::dynamic_pointer_cast<T>(object)) found.emplace_back(std::weak_ptr<T>(typed));
    }
    return found;
}

}  // namespace engine
