#include "platform/engine/Object.h"

#include <algorithm>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ObjectStore.h"

namespace engine {

namespace {

// Clear does not reset this counter, so an id is not reused after the store has been emptied.
std::int64_t g_nextInstanceId = 1;

struct Store {
    std::map<std::int64_t, std::shared_ptr<Object>> objects;  // key order = creation order
    // May name the same object more than once; DestroyNow ignores an object that is already gone.
    std::vector<Ref<Object>> destroyRequests;
    bool awakeDeferred = false;
};

// A function-local static is built on first use, so the store is ready even if another static
// initialiser needs it.
Store& TheStore() {
    static Store store;
    return store;
}
}  // namespace

namespace detail {
bool IsDestroyed(const Object& object) { return object.IsDestroyed(); }
}  // namespace detail

// The id is taken at construction, not at adoption, so creation order is the order in which
// constructors run.
Object::Object() : instanceId_(g_nextInstanceId++) {}
Object::~Object() = default;

std::string Object::name() const { return name_; }
void Object::set_name(std::string name) { name_ = std::move(name); }

void Object::Destroy(const Ref<Object>& object) { ObjectStore::RequestDestroy(object); }
void Object::DestroyImmediate(const Ref<Object>& object) { ObjectStore::DestroyNow(object, true); }

std::vector<std::shared_ptr<Object>> Object::AllObjectsForFind() { return ObjectStore::All(); }

// ---------------------------------------------------------------------------

void ObjectStore::Adopt(const std::shared_ptr<Object>& object) {
    if (object) TheStore().objects[object->GetInstanceID()] = object;
}

// Returns a snapshot of strong pointers. Callers may create or destroy objects while walking it,
// but an entry can be destroyed by the time it is reached.
std::vector<std::shared_ptr<Object>> ObjectStore::All() {
    std::vector<std::shared_ptr<Object>> out;
    out.reserve(TheStore().objects.size());
    for (const auto& [id, object] : TheStore().objects)
        if (!object->destroyed_) out.push_back(object);
    return out;
}

std::size_t ObjectStore::Count() { return TheStore().objects.size(); }

Ref<GameObject> ObjectStore::NewGameObject(std::string name) {
    auto go = std::make_shared<GameObject>();
    go->set_name(std::move(name));
    // From here the store keeps the object alive. The returned Ref is built from a weak pointer,
    // so without adoption the object would die when this function returns.
    Adopt(go);
    auto transform = std::make_shared<Transform>();
    Attach(*go, transform);
    go->transform_ = Ref<Transform>(std::weak_ptr<Transform>(transform));
    return Ref<GameObject>(std::weak_ptr<GameObject>(go));
}

// Adopts the component and links it with its owner in both directions. It does not run Awake; that
// is left to AwakeTree or AwakeAll. The component must not be null.
Ref<Component> ObjectStore::Attach(GameObject& owner, std::shared_ptr<Component> component) {
    Adopt(component);
    component->gameObject_ = RefTo(&owner);
    Ref<Component> ref{std::weak_ptr<Component>(component)};
    owner.components_.push_back(ref);
    return ref;
}

void ObjectStore::SetPrefab(GameObject& root, bool prefab) {
    std::vector<GameObject*> pending{&root};
    while (!pending.empty()) {
        GameObject* go = pending.back();
        pending.pop_back();
        go->prefab_ = prefab;
        const auto children = go->Children();
        pending.insert(pending.end(), children.begin(), children.end());
    }
    root.RefreshActiveInHierarchy();
}

void ObjectStore::SetAwakeDeferred(bool deferred) { TheStore().awakeDeferred = deferred; }
bool ObjectStore::AwakeDeferred() { return TheStore().awakeDeferred; }

// Runs Awake at most once per behaviour. The flag it sets also decides whether the behaviour will
// get OnDestroy.
void ObjectStore::AwakeOne(ScriptBehaviour& behaviour) {
    if (behaviour.awoken_) return;
    behaviour.awoken_ = true;  // before the call: an Awake that activates objects must not recurse into it
    Engine::Invoke(RefTo(&behaviour), "Awake", [&behaviour] { behaviour.Awake(); });
}

void ObjectStore::AwakeTree(GameObject& root) {
    if (AwakeDeferred() || !root.activeInHierarchy()) return;
    // Behaviours are gathered before any Awake runs, because an Awake may add components or
    // children and so change the lists being walked.
    std::vector<Ref<ScriptBehaviour>> pending;
    root.VisitDepthFirst(false, [&pending](const GameObject& go) {
        for (const auto& c : go.components_)
            if (auto b = c.As<ScriptBehaviour>(); b && !b->awoken()) pending.push_back(b);
    });
    for (const auto& b : pending)
        if (b) AwakeOne(*b.weak().lock());
}

void ObjectStore::AwakeAll() {
    if (AwakeDeferred()) return;
    for (const auto& object : All()) {
        auto b = std::dynamic_pointer_cast<ScriptBehaviour>(object);
        // Checked for each entry, since an Awake earlier in this loop may have awoken or destroyed
        // it. Behaviours on inactive objects are passed over and stay eligible for a later call.
        if (!b || b->awoken_ || b->IsDestroyed()) continue;
        auto go = b->gameObject();
        if (go && go->activeInHierarchy()) AwakeOne(*b);
    }
}

void ObjectStore::RequestDestroy(const Ref<Object>& object) {
    if (object) TheStore().destroyRequests.push_back(object);
}

void ObjectStore::FlushDestroyRequests() {
    // Destroys requested by OnDestroy during the flush are done in the same flush.
    while (!TheStore().destroyRequests.empty()) {
        // The batch is moved to a local, so an OnDestroy that queues more requests does not change
        // the vector being walked. The outer loop then picks those up.
        auto requests = std::move(TheStore().destroyRequests);
        TheStore().destroyRequests.clear();
        for (const auto& r : requests) DestroyNow(r, true);
    }
}

void ObjectStore::CollectTree(GameObject& root, std::vector<std::shared_ptr<Object>>& out) {
    // Depth first, each object followed by its components: the order of the OnDestroy messages.
    std::vector<GameObject*> pending{&root};
    while (!pending.empty()) {
        GameObject& go = *pending.back();
        pending.pop_back();
        out.push_back(go.shared_from_this());
        for (const auto& c : go.components_)
            if (auto p = c.weak().lock(); p && !p->destroyed_) out.push_back(p);
        const auto children = go.Children();
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
}

void ObjectStore::DestroyNow(const Ref<Object>& object, bool sendOnDestroy) {
    auto target = object.weak().lock();
    if (!target || target->destroyed_) return;

    if (dynamic_cast<Transform*>(target.get()) != nullptr) {
        Debug::LogError("Destroying the transform component is not permitted. "
                        "Destroy the game object instead.");
        return;
    }

    std::vector<std::shared_ptr<Object>> doomed;
    if (auto go = std::dynamic_pointer_cast<GameObject>(target)) {
        CollectTree(*go, doomed);
    } else {
        doomed.push_back(target);
    }

    if (sendOnDestroy) {
        for (const auto& o : doomed) {
            auto b = std::dynamic_pointer_cast<ScriptBehaviour>(o);
            if (b && b->awoken_ && !b->destroyed_)
                Engine::Invoke(RefTo(b.get()), "OnDestroy", [b] { b->OnDestroy(); });
        }
    }

    // Unhook from the parent and the owning object before marking dead.
    if (auto go = std::dynamic_pointer_cast<GameObject>(target)) {
        auto t = go->transform_.weak().lock();
        if (t) {
            if (auto parent = t->parent_.weak().lock()) {
                auto& siblings = parent->children_;
                siblings.erase(std::remove_if(siblings.begin(), siblings.end(),
                                              [&t](const Ref<Transform>& r) { return r.weak().lock() == t; }),
                               siblings.end());
            }
        }
    } else if (auto c = std::dynamic_pointer_cast<Component>(target)) {
        if (auto owner = c->gameObject_.weak().lock()) {
            auto& list = owner->components_;
            list.erase(std::remove_if(list.begin(), list.end(),
                                      [&c](const Ref<Component>& r) { return r.weak().lock() == c; }),
                       list.end());
        }
    }
    for (const auto& o : doomed) Release(o);
    // A child attached by an OnDestroy above outlives its parent and now stands at the root.
    for (const auto& o : doomed)
        if (auto t = std::dynamic_pointer_cast<Transform>(o))
            for (const auto& child : t->children_)
                if (auto go = child ? child->gameObject() : Ref<GameObject>()) go.weak().lock()->RefreshActiveInHierarchy();
}

void ObjectStore::Release(const std::shared_ptr<Object>& object) {
    // Marked as well as erased, since code that still holds a strong pointer can keep the object
    // in memory and must be able to see that it is dead.
    object->destroyed_ = true;
    TheStore().objects.erase(object->GetInstanceID());
}

// Empties the store without sending OnDestroy and drops pending requests and any deferral.
void ObjectStore::Clear() {
    auto& store = TheStore();
    for (auto& [id, object] : store.objects) object->destroyed_ = true;
    // Objects may refer to each other only weakly, so dropping the map frees them.
    auto objects = std::move(store.objects);
    store.objects.clear();
    store.destroyRequests.clear();
    store.awakeDeferred = false;
    objects.clear();
}

}  // namespace engine
