/*
 * Derives world-space values from the local ones by recursing up the parent chain, and edits the
 * hierarchy. No world value is cached, so a read costs one step per ancestor, and the world
 * setters convert back into the parent's space. A link is stored at both ends, in parent_ and in
 * the parent's children_, and SetParent updates both.
 */
#include "platform/engine/Transform.h"

#include <algorithm>

#include "platform/engine/Debug.h"
#include "platform/engine/ObjectStore.h"

namespace engine {

namespace {
// A parent scale of 0 cannot be undone; returning 0 keeps infinity and NaN out of the local scale.
float SafeDivide(float a, float b) { return b != 0 ? a / b : 0; }
}  // namespace

Matrix4x4 Transform::localToWorldMatrix() const {
    const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    auto parent = parent_;
    return parent ? parent->localToWorldMatrix() * local : local;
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
    auto parent = parent_;
    return parent ? parent->rotation() * localRotation_ : localRotation_;
}

void Transform::set_rotation(Quaternion world) {
    auto parent = parent_;
    // World rotation is parent * local, so the inverse must stand on the left; quaternion products
    // do not commute.
    localRotation_ = parent ? Quaternion::Inverse(parent->rotation()) * world : world;
}

Vector3 Transform::lossyScale() const {
    auto parent = parent_;
    return parent ? Vector3::Scale(parent->lossyScale(), localScale_) : localScale_;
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
    // Checked before anything changes, because a cycle would make root() and the recursive world
    // getters run forever.
    if (parent && parent->IsChildOf(RefTo(this))) {
        Debug::LogError("SetParent: cannot parent \"" + name() + "\" below itself or its own child");
        return;
    }
    // Read before the link changes, since these values depend on the old parent.
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();

    const Ref<Transform> self = RefTo(this);
    // Detaching comes first even when the parent stays the same: attaching A again in [A, B, C]
    // gives [B, C, A], without a duplicate.
    if (auto old = parent_.weak().lock()) {
        auto& siblings = old->children_;
        siblings.erase(std::remove_if(siblings.begin(), siblings.end(),
                                      [&self](const Ref<Transform>& r) { return r == self; }),
                       siblings.end());
    }
    parent_ = parent;
    if (auto p = parent.weak().lock(); p && parent) p->children_.push_back(self);

    // Runs after parent_ is set, because the setters convert through the new parent. A world scale
    // of 6 below a parent scale of 3 gives a local scale of 2.
    if (worldPositionStays) {
        set_position(worldPosition);
        set_rotation(worldRotation);
        const Vector3 parentScale = parent ? parent->lossyScale() : Vector3::one();
        localScale_ = {SafeDivide(worldScale.x, parentScale.x), SafeDivide(worldScale.y, parentScale.y),
                       SafeDivide(worldScale.z, parentScale.z)};
    }
    // A new parent can make the object active in the hierarchy for the first time, so this waits
    // until links and local values are final.
    if (auto go = gameObject(); go && !go->isPrefab()) ObjectStore::AwakeTree(*go.weak().lock());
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
