#include "platform/engine/GameObject.h"

#include "platform/engine/Debug.h"
#include "platform/engine/ObjectStore.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"

namespace engine {

GameObject::GameObject() = default;

Ref<GameObject> GameObject::Create(std::string name) { return ObjectStore::NewGameObject(std::move(name)); }

void GameObject::SetActive(bool value) {
    activeSelf_ = value;
    RefreshActiveInHierarchy();
    if (value) ObjectStore::AwakeTree(*this);
}

void GameObject::RefreshActiveInHierarchy() {
    std::vector<GameObject*> pending{this};
    while (!pending.empty()) {
        GameObject& go = *pending.back();
        pending.pop_back();
        bool parentActive = true;
        if (auto parent = go.transform_ ? go.transform_->parent() : Ref<Transform>()) {
            auto parentObject = parent->gameObject();
            parentActive = parentObject && parentObject->activeInHierarchy_;
        }
        go.activeInHierarchy_ = !go.prefab_ && go.activeSelf_ && parentActive;
        for (GameObject* child : go.Children()) pending.push_back(child);
    }
}

std::vector<GameObject*> GameObject::Children() const {
    std::vector<GameObject*> out;
    if (!transform_) return out;
    for (const auto& child : transform_.weak().lock()->children_) {
        if (!child) continue;
        if (auto go = child->gameObject()) out.push_back(go.weak().lock().get());
    }
    return out;
}

bool GameObject::IsFindable() const { return activeInHierarchy(); }

Ref<Component> GameObject::AddComponent(const std::string& typeName) {
    const TypeInfo* info = TypeRegistry::Instance().Find(typeName);
    // A registered type without a factory is refused like an unknown name.
    if (info == nullptr || !info->create) {
        Debug::LogError("AddComponent: no component type named \"" + typeName + "\"");
        return {};
    }
    return AddCreated(info->create(), info->type);
}

Ref<Component> GameObject::AddCreated(std::shared_ptr<Component> component, const std::type_index& type) {
    if (const TypeInfo* info = TypeRegistry::Instance().Find(type)) {
        for (const auto& required : info->requiredComponents) {
            bool present = false;
            for (const auto& c : components_) {
                const auto p = c.weak().lock();
                if (!p) continue;
                const Component& existing = *p;
                if (std::type_index(typeid(existing)) == required) present = true;
            }
            if (present) continue;
            const TypeInfo* requiredInfo = TypeRegistry::Instance().Find(required);
            if (requiredInfo == nullptr || !requiredInfo->create) {
                Debug::LogError("AddComponent: the required component of " + info->name +
                                " is not a registered type");
                continue;
            }
            AddCreated(requiredInfo->create(), requiredInfo->type);
        }
    }
    auto ref = ObjectStore::Attach(*this, std::move(component));
    if (auto behaviour = ref.As<ScriptBehaviour>()) ObjectStore::AwakeTree(*this);
    return ref;
}

void GameObject::VisitDepthFirst(bool includeInactive,
                                 const std::function<void(const GameObject&)>& visit) const {
    std::vector<const GameObject*> pending{this};
    while (!pending.empty()) {
        const GameObject& go = *pending.back();
        pending.pop_back();
        if (!includeInactive && !go.activeInHierarchy()) continue;
        visit(go);
        const auto children = go.Children();  // after the visit, as it may change them
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
}

Ref<GameObject> GameObject::FindWithTag(const std::string& tag) {
    for (const auto& go : FindObjectsOfType<GameObject>())
        if (go->CompareTag(tag)) return go;
    return {};
}

Ref<GameObject> GameObject::Find(const std::string& name) {
    for (const auto& go : FindObjectsOfType<GameObject>())
        if (go->name() == name) return go;
    return {};
}

// ---------------------------------------------------------------------------

Ref<Transform> Component::transform() const {
    auto go = gameObject_;
    return go ? go->transform() : Ref<Transform>();
}

// A component shares its object's name; its own is used only while it has no game object.
std::string Component::name() const {
    auto go = gameObject_;
    return go ? go->name() : Object::name();
}

void Component::set_name(std::string name) {
    auto go = gameObject_;
    // Renames the whole game object; without one the call does nothing.
    if (go) go->set_name(std::move(name));
}

std::string Component::tag() const {
    auto go = gameObject_;
    return go ? go->tag() : std::string();
}

bool Component::CompareTag(const std::string& tag) const { return this->tag() == tag; }

bool Component::IsFindable() const {
    auto go = gameObject_;
    return go && go->activeInHierarchy();
}

bool Behaviour::isActiveAndEnabled() const {
    auto go = gameObject();
    return enabled() && go && go->activeInHierarchy();
}

}  // namespace engine
