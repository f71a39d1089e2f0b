#pragma once
// GameObject: a named object in the scene that holds components; every game
// object has exactly one Transform (its first component).
//
// Active state: activeSelf is the object's own flag; activeInHierarchy is
// true when it and all its parents are active. Prefab objects (templates
// kept for Instantiate) are never active in the hierarchy, never found and
// never receive messages. activeInHierarchy is kept up to date whenever an
// object's flag, parent or prefab mark changes, so that asking costs the
// same however deep the object sits (every find and every frame asks it of
// every object).
//
// Walks over the hierarchy use a work list, not recursion: a deep chain of
// children cannot exhaust the stack.

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/engine/Object.h"

namespace engine {

class Component;
class Transform;
struct TypeInfo;

class GameObject : public Object {
public:
    // A new, active game object at the root of the scene.
    static Ref<GameObject> Create(std::string name = "New Game Object");

    std::string name() const override { return Object::name(); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void set_layer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activating an object runs the Awake of its not yet awoken behaviours.
    void SetActive(bool value);
    bool isPrefab() const { return prefab_; }

    Ref<Transform> transform() const { return transform_; }

    // Adds a component of type T (default-constructed). Components that T's
    // registered type requires are added first when the object has none of
    // them. Awake runs inside the call when the object is active.
    template <class T>
    Ref<T> AddComponent() {
        static_assert(std::is_base_of_v<Component, T>);
        if constexpr (std::is_same_v<T, Transform>) {
            return transform_;  // an object has exactly one transform
        } else {
            return AddCreated(std::make_shared<T>(), typeid(T)).template As<T>();
        }
    }
    // By registered type name; none (and an error line) for an unknown or
    // abstract type.
    Ref<Component> AddComponent(const std::string& typeName);

    template <class T>
    Ref<T> GetComponent() const {
        for (const auto& c : components_)
            if (auto t = c.template As<T>()) return t;
        return {};
    }
    template <class T>
    std::vector<Ref<T>> GetComponents() const {
        std::vector<Ref<T>> out;
        for (const auto& c : components_)
            if (auto t = c.template As<T>()) out.push_back(t);
        return out;
    }
    // Depth first from this object, children in child order; objects that
    // are not active in the hierarchy (and all below them) are left out
    // unless includeInactive.
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<Ref<T>> out;
        VisitDepthFirst(includeInactive, [&out](const GameObject& go) {
            for (const auto& c : go.components_)
                if (auto t = c.template As<T>()) out.push_back(t);
        });
        return out;
    }
    const std::vector<Ref<Component>>& components() const { return components_; }

    // The first active game object with that tag, in creation order, or none.
    static Ref<GameObject> FindWithTag(const std::string& tag);
    static Ref<GameObject> FindGameObjectWithTag(const std::string& tag) { return FindWithTag(tag); }
    // The first active game object with that name, in creation order, or none.
    static Ref<GameObject> Find(const std::string& name);

    GameObject();  // use Create(); public only for the object store

protected:
    bool IsFindable() const override;

private:
    friend class ObjectStore;
    friend class Transform;
    Ref<Component> AddCreated(std::shared_ptr<Component> component, const std::type_index& type);
    void VisitDepthFirst(bool includeInactive, const std::function<void(const GameObject&)>& visit) const;
    // Recomputes activeInHierarchy for this object and everything below it.
    void RefreshActiveInHierarchy();
    // The live game objects directly below this one, in child order.
    std::vector<GameObject*> Children() const;

    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool prefab_ = false;
    bool activeInHierarchy_ = true;  // a new object is active, at the root
    Ref<Transform> transform_;
    std::vector<Ref<Component>> components_;
};

}  // namespace engine

#include "platform/engine/Component.h"
