#pragma once
// The few 4x4 matrix operations world-space drawing needs. Matrices are
// column-major, as GL takes them; vectors are columns (p' = M * p). The
// engine's world is left-handed: x right, y up, z forward (into the screen).

#include <array>

namespace engine::render {

using Mat4 = std::array<float, 16>;

struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;
};

Mat4 Identity();
// a * b: b is applied first.
Mat4 Multiply(const Mat4& a, const Mat4& b);
Mat4 Translation(Vec3 offset);
Mat4 Scaling(Vec3 factors);
// A perspective projection of GL's eye space (looking down -z).
// `fovY` in degrees; `aspect` is width / height.
Mat4 Perspective(float fovY, float aspect, float nearPlane, float farPlane);
// The view matrix of an eye at `eye` looking at `target` in the engine's
// left-handed world, into GL's eye space.
Mat4 LookAt(Vec3 eye, Vec3 target, Vec3 up);

// Where `point` lands on a screen `width` x `height` pixels, top-left origin,
// through `mvp`; false when it lies behind the eye.
bool ProjectToScreen(const Mat4& mvp, Vec3 point, int width, int height, float& x, float& y);

}  // namespace engine::render
