// Instantiate: deep copies of game objects.
#include <map>

#include "platform/engine/Collider.h"
#include "platform/engine/Debug.h"
#include "platform/engine/ObjectStore.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/TypeRegistry.h"

namespace engine {

// Probes the component against the three families that carry an enabled flag. A component of none
// of them, such as a transform, gives nullopt, which tells the caller that there is no state to
// copy.
std::optional<bool> EnabledOf(const Component& component) {
    if (auto b = dynamic_cast<const Behaviour*>(&component)) return b->enabled();
    if (auto r = dynamic_cast<const Renderer*>(&component)) return r->enabled();
    if (auto c = dynamic_cast<const Collider*>(&component)) return c->enabled();
    return std::nullopt;
}

// The counterpart of EnabledOf. A component without an enabled flag is left untouched and no error
// is raised.
void SetEnabledOf(Component& component, bool enabled) {
    if (auto b = dynamic_cast<Behaviour*>(&component)) b->set_enabled(enabled);
    if (auto r = dynamic_cast<Renderer*>(&component)) r->set_enabled(enabled);
    if (auto c = dynamic_cast<Collider*>(&component)) c->set_enabled(enabled);
}

namespace {

// Links each object of the source tree to its copy. CopyTree fills it, and the field copiers in
// Instantiate then read it through the CloneMap interface to redirect references.
class IdentityCloneMap : public CloneMap {
public:
    void Add(const Ref<Object>& original, const Ref<Object>& copy) { map_[original.Identity()] = copy; }
    Ref<Object> Map(const Ref<Object>& original) const override {
        auto it = map_.find(original.Identity());
        // An object outside the copied tree has no entry and maps to itself, so the copy goes on
        // sharing it with the original.
        return it == map_.end() ? original : it->second;
    }

private:
    std::map<const void*, Ref<Object>> map_;
};

// One copied component, kept for the second pass. The original is held by a strong pointer, so it
// outlives any code that runs in between.
struct ComponentPair {
    std::shared_ptr<Component> original;
    Ref<Component> copy;
    const TypeInfo* type;
};

// One object and its components, without its children.
Ref<GameObject> CopyObject(const GameObject& source, const Ref<Transform>& parent, IdentityCloneMap& map,
                           std::vector<ComponentPair>& pairs) {
    auto copy = ObjectStore::NewGameObject(source.name());
    auto copyObject = copy.weak().lock();
    copyObject->set_tag(source.tag());
    copyObject->set_layer(source.layer());
    copyObject->SetActive(source.activeSelf());  // awake is deferred while copying
    map.Add(RefTo(&source), copy);

    auto sourceTransform = source.transform();
    auto copyTransform = copy->transform();
    map.Add(sourceTransform, copyTransform);
    copyTransform->SetParent(parent, false);
    copyTransform->set_localPosition(sourceTransform->localPosition());
    copyTransform->set_localRotation(sourceTransform->localRotation());
    copyTransform->set_localScale(sourceTransform->localScale());

    for (const auto& c : source.components()) {
        auto original = c.weak().lock();
        if (!original || original->IsDestroyed() || dynamic_cast<Transform*>(original.get())) continue;
        const Component& component = *original;
        const TypeInfo* type = TypeRegistry::Instance().Find(std::type_index(typeid(component)));
        if (type == nullptr || !type->create) {
            Debug::LogError("Instantiate: " + TypeRegistry::Instance().NameOf(*original) +
                            " is not a registered component type; it is not copied");
            continue;
        }
        auto created = ObjectStore::Attach(*copyObject, type->create());
        map.Add(c, created);
        pairs.push_back({original, created, type});
    }
    return copy;
}

// The object and everything below it, depth first in child order (the
// creation order of the copies), with a work list instead of recursion.
Ref<GameObject> CopyTree(const GameObject& source, IdentityCloneMap& map, std::vector<ComponentPair>& pairs) {
    struct Pending {
        const GameObject* source;
        Ref<Transform> parent;
    };
    std::vector<Pending> pending{{&source, {}}};
    Ref<GameObject> root;
    while (!pending.empty()) {
        const Pending next = pending.back();
        pending.pop_back();
        auto copy = CopyObject(*next.source, next.parent, map, pairs);
        if (!root) root = copy;
        auto sourceTransform = next.source->transform();
        for (int i = sourceTransform->childCount() - 1; i >= 0; --i)
            if (auto child = sourceTransform->GetChild(i)->gameObject())
                pending.push_back({child.weak().lock().get(), copy->transform()});
    }
    return root;
}

}  // namespace

Ref<GameObject> Object::Instantiate(const Ref<GameObject>& original) {
    if (!original) throw NullReferenceException("The object to instantiate is null.");
    const bool wasDeferred = ObjectStore::AwakeDeferred();
    ObjectStore::SetAwakeDeferred(true);
    IdentityCloneMap map;
    std::vector<ComponentPair> pairs;
    Ref<GameObject> copy;
    try {
        copy = CopyTree(*original.weak().lock(), map, pairs);
        copy->set_name(original->name() + "(Clone)");
        for (const auto& pair : pairs) {
            auto target = pair.copy.weak().lock();
            if (!target) continue;
            if (auto enabled = EnabledOf(*pair.original)) SetEnabledOf(*target, *enabled);
            for (const FieldInfo* field : TypeRegistry::Instance().FieldsOf(*pair.type))
                if (field->serialized() && field->copy) field->copy(*pair.original, *target, map);
        }
    } catch (...) {
        ObjectStore::SetAwakeDeferred(wasDeferred);
        if (copy) ObjectStore::DestroyNow(copy, false);
        throw;
    }
    ObjectStore::SetAwakeDeferred(wasDeferred);
    ObjectStore::AwakeTree(*copy.weak().lock());
    return copy;
}

Ref<GameObject> Object::Instantiate(const Ref<GameObject>& original, Vector3 position, Quaternion rotation) {
    auto copy = Instantiate(original);
    copy->transform()->set_position(position);
    copy->transform()->set_rotation(rotation);
    return copy;
}

}  // namespace engine
