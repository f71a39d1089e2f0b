/*
 * Converts between screen pixels and world space, and builds the matrices that draw the same view.
 * The pose comes from the transform, without its scale, or is the identity at the origin when
 * there is none. Screen size and pose are read on each call, so a resize or a move takes effect at
 * once. The point conversions look along +Z, while the matrices use -Z.
 */
#include "platform/engine/Camera.h"

#include <cmath>
#include <numbers>

#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"

namespace engine {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
}

float Camera::aspect() const {
    const int h = Screen::height();
    // A screen without height counts as square, which avoids a division by zero.
    return h > 0 ? static_cast<float>(Screen::width()) / static_cast<float>(h) : 1.0f;
}

Ray Camera::ScreenPointToRay(Vector3 screenPoint) const {
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    // Maps pixels to -1..1. With a 90 degree field of view on a 200 by 100 screen, the point (150,
    // 50) gives 0.5 and 0, and so the local direction (1, 0, 1).
    const float ndcX = w > 0 ? 2.0f * screenPoint.x / w - 1.0f : 0.0f;
    const float ndcY = h > 0 ? 2.0f * screenPoint.y / h - 1.0f : 0.0f;
    const float tanHalf = std::tan(fieldOfView_ * kDegToRad * 0.5f);
    const Vector3 local{ndcX * tanHalf * aspect(), ndcY * tanHalf, 1.0f};
    auto t = transform();
    const Quaternion rotation = t ? t->rotation() : Quaternion::identity();
    const Vector3 position = t ? t->position() : Vector3::zero();
    const Vector3 direction = rotation * local;  // z = 1: scaled to reach the near plane
    return Ray(position + direction * near_, direction);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    auto t = transform();
    const Quaternion rotation = t ? t->rotation() : Quaternion::identity();
    const Vector3 position = t ? t->position() : Vector3::zero();
    const Vector3 local = Quaternion::Inverse(rotation) * (world - position);
    const float tanHalf = std::tan(fieldOfView_ * kDegToRad * 0.5f);
    // A point in the camera's own plane has no projection, so the result is zero. Points behind
    // the camera come back with a negative z, which callers can test.
    if (std::abs(local.z) < 1e-12f) return {0, 0, 0};
    const float ndcX = local.x / (local.z * tanHalf * aspect());
    const float ndcY = local.y / (local.z * tanHalf);
    return {(ndcX + 1) * 0.5f * static_cast<float>(Screen::width()),
            (ndcY + 1) * 0.5f * static_cast<float>(Screen::height()), local.z};
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    auto t = transform();
    const Quaternion rotation = t ? t->rotation() : Quaternion::identity();
    const Vector3 position = t ? t->position() : Vector3::zero();
    // Camera space looks along -Z, so flip z after the inverse pose.
    return Matrix4x4::Scale({1, 1, -1}) * Matrix4x4::TRS(position, rotation, Vector3::one()).inverse();
}

Matrix4x4 Camera::projectionMatrix() const { return Matrix4x4::Perspective(fieldOfView_, aspect(), near_, far_); }

Ref<Camera> Camera::main() {
    for (const auto& camera : Object::FindObjectsOfType<Camera>())
        if (camera->enabled() && camera->CompareTag("MainCamera")) return camera;
    return {};
}

}  // namespace engine
