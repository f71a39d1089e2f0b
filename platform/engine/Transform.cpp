#include "platform/engine/Transform.h"

#include <algorithm>

#include "platform/engine/Debug.h"
#include "platform/engine/ObjectStore.h"

namespace engine {

namespace {
// A parent scale of 0 cannot be undone; returning 0 keeps infinity and NaN out of the local scale.
float SafeDivide(float a, float b) { return b != 0 ? a / b : 0; }
}  // namespace

std::vector<const Transform*> Transform::ChainFromRoot() const {
    std::vector<const Transform*> chain{this};
    for (auto parent = parent_; parent; parent = parent->parent_) chain.push_back(parent.weak().lock().get());
    std::reverse(chain.begin(), chain.end());
    return chain;
}

// The same products as parent-times-child from the root down, in the same order.
Matrix4x4 Transform::localToWorldMatrix() const {
    const auto chain = ChainFromRoot();
    Matrix4x4 world = Matrix4x4::TRS(chain[0]->localPosition_, chain[0]->localRotation_, chain[0]->localScale_);
    for (std::size_t i = 1; i < chain.size(); ++i)
        world = world * Matrix4x4::TRS(chain[i]->localPosition_, chain[i]->localRotation_, chain[i]->localScale_);
    return world;
}

Vector3 Transform::position() const {
    auto parent = parent_;
    return parent ? parent->TransformPoint(localPosition_) : localPosition_;
}

void Transform::set_position(Vector3 world) {
    auto parent = parent_;
    localPosition_ = parent ? parent->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const {
    const auto chain = ChainFromRoot();
    Quaternion world = chain[0]->localRotation_;
    for (std::size_t i = 1; i < chain.size(); ++i) world = world * chain[i]->localRotation_;
    return world;
}

void Transform::set_rotation(Quaternion world) {
    auto parent = parent_;
    // World rotation is parent * local, so the inverse must stand on the left; quaternion products
    // do not commute.
    localRotation_ = parent ? Quaternion::Inverse(parent->rotation()) * world : world;
}

Vector3 Transform::lossyScale() const {
    const auto chain = ChainFromRoot();
    Vector3 world = chain[0]->localScale_;
    for (std::size_t i = 1; i < chain.size(); ++i) world = Vector3::Scale(world, chain[i]->localScale_);
    return world;
}

Ref<Transform> Transform::root() const {
    Ref<Transform> current = RefTo(this);
    while (true) {
        auto parent = current->parent();
        if (!parent) return current;
        current = parent;
    }
}

// A transform counts as its own child here, which is how SetParent also refuses parenting to
// itself.
bool Transform::IsChildOf(const Ref<Transform>& ancestor) const {
    if (!ancestor) return false;
    Ref<Transform> current = RefTo(this);
    while (current) {
        if (current == ancestor) return true;
        current = current->parent();
    }
    return false;
}

void Transform::SetParent(const Ref<Transform>& parent, bool worldPositionStays) {
    // A transform without children can only be its own ancestor (the scene
    // loader attaches every object so: no walk up a deep chain).
    const Ref<Transform> self = RefTo(this);
    if (parent && (parent == self || (!children_.empty() && parent->IsChildOf(self)))) {
        Debug::LogError("SetParent: cannot parent \"" + name() + "\" below itself or its own child");
        return;
    }
    Vector3 worldPosition;
    Quaternion worldRotation;
    Vector3 worldScale;
    if (worldPositionStays) {
        worldPosition = position();
        worldRotation = rotation();
        worldScale = lossyScale();
    }

    if (auto old = parent_.weak().lock()) {
        auto& siblings = old->children_;
        siblings.erase(std::remove_if(siblings.begin(), siblings.end(),
                                      [&self](const Ref<Transform>& r) { return r == self; }),
                       siblings.end());
    }
    parent_ = parent;
    if (auto p = parent.weak().lock(); p && parent) p->children_.push_back(self);

    if (worldPositionStays) {
        set_position(worldPosition);
        set_rotation(worldRotation);
        const Vector3 parentScale = parent ? parent->lossyScale() : Vector3::one();
        localScale_ = {SafeDivide(worldScale.x, parentScale.x), SafeDivide(worldScale.y, parentScale.y),
                       SafeDivide(worldScale.z, parentScale.z)};
    }
    if (auto go = gameObject()) {
        go.weak().lock()->RefreshActiveInHierarchy();
        if (!go->isPrefab()) ObjectStore::AwakeTree(*go.weak().lock());
    }
}

Ref<Transform> Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) throw IndexOutOfRangeException();
    return children_[static_cast<std::size_t>(index)];
}

Ref<Transform> Transform::Find(const std::string& name) const {
    Ref<Transform> current = RefTo(this);
    std::size_t start = 0;
    while (current) {
        // For "a/b" the first round looks for "a", then start becomes 2 and the second looks for
        // "b". The first child with a matching name is taken without backtracking, so a later "a"
        // that does hold "b" is not tried.
        const std::size_t slash = name.find('/', start);
        const std::string part = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        Ref<Transform> next;
        for (const auto& child : current.weak().lock()->children_)
            if (child && child->name() == part) {
                next = child;
                break;
            }
        if (slash == std::string::npos) return next;
        current = next;
        start = slash + 1;
    }
    return {};
}

}  // namespace engine
