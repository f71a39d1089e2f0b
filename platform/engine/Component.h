#pragma once
// Component: a part of a GameObject. Behaviour: a component with an enabled
// flag.

#include <string>
#include <vector>

#include "platform/engine/Object.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
public:
    Ref<GameObject> gameObject() const { return gameObject_; }
    Ref<Transform> transform() const;
    std::string name() const override;
    void set_name(std::string name) override;
    std::string tag() const;
    bool CompareTag(const std::string& tag) const;

    // The first component of type T on the same object, or none.
    template <class T>
    Ref<T> GetComponent() const;
    // Components of type T on this object and all its descendants, depth
    // first in child order; objects inactive in the hierarchy are left out
    // unless includeInactive.
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const;

protected:
    bool IsFindable() const override;

private:
    friend class GameObject;
    friend class ObjectStore;
    Ref<GameObject> gameObject_;
};

class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void set_enabled(bool value) { enabled_ = value; }
    // Enabled, and its game object is active in the hierarchy.
    bool isActiveAndEnabled() const;

private:
    bool enabled_ = true;
};

}  // namespace engine

#include "platform/engine/GameObject.h"

namespace engine {

template <class T>
Ref<T> Component::GetComponent() const {
    auto go = gameObject_;
    return go ? go->template GetComponent<T>() : Ref<T>();
}

template <class T>
std::vector<Ref<T>> Component::GetComponentsInChildren(bool includeInactive) const {
    auto go = gameObject_;
    return go ? go->template GetComponentsInChildren<T>(includeInactive) : std::vector<Ref<T>>{};
}

}  // namespace engine
