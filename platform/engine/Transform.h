#pragma once
// Transform: position, rotation and scale of a game object, and the
// hierarchy. Children keep the order in which they were attached.
// World values are folded from the root down without recursion, so a deep
// chain of children cannot exhaust the stack.

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class Transform : public Component {
public:
    Vector3 localPosition() const { return localPosition_; }
    void set_localPosition(Vector3 v) { localPosition_ = v; }
    Quaternion localRotation() const { return localRotation_; }
    void set_localRotation(Quaternion q) { localRotation_ = q; }
    Vector3 localScale() const { return localScale_; }
    void set_localScale(Vector3 v) { localScale_ = v; }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void set_localEulerAngles(Vector3 degrees) { localRotation_ = Quaternion::Euler(degrees); }

    Vector3 position() const;
    void set_position(Vector3 world);
    Quaternion rotation() const;
    void set_rotation(Quaternion world);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    // World scale, ignoring shear (product of the local scales up the chain).
    Vector3 lossyScale() const;
    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 right() const { return rotation() * Vector3::right(); }

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    Vector3 TransformPoint(Vector3 local) const { return localToWorldMatrix().MultiplyPoint3x4(local); }
    Vector3 InverseTransformPoint(Vector3 world) const {
        return worldToLocalMatrix().MultiplyPoint3x4(world);
    }

    Ref<Transform> parent() const { return parent_; }
    Ref<Transform> root() const;
    // Moves this transform below `parent` (none: to the root), as its last
    // child. With worldPositionStays the world position, rotation and scale
    // are kept; otherwise the local values are. Parenting below itself or a
    // descendant is refused with an error line.
    void SetParent(const Ref<Transform>& parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    // Throws IndexOutOfRangeException for a bad index.
    Ref<Transform> GetChild(int index) const;
    // The direct child of that name (or a path "a/b" of child names), or none.
    Ref<Transform> Find(const std::string& name) const;
    bool IsChildOf(const Ref<Transform>& ancestor) const;

private:
    friend class GameObject;
    friend class ObjectStore;
    // This transform's ancestors and itself, the root first.
    std::vector<const Transform*> ChainFromRoot() const;

    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    Ref<Transform> parent_;
    std::vector<Ref<Transform>> children_;
};

}  // namespace engine
