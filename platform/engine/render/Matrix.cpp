/*
 * Builds and combines the matrices that take a point from object space to the screen. LookAt turns
 * the left-handed world into GL's eye space, Perspective takes that to clip space, and
 * ProjectToScreen does on the CPU the divide and viewport mapping that GL does when drawing.
 */
#include "platform/engine/render/Matrix.h"

#include <cmath>
#include <numbers>

namespace engine::render {

namespace {
// Columns are stored one after another, so row 0, column 3, the x translation, is element 12.
float& At(Mat4& m, int row, int column) { return m[static_cast<size_t>(column * 4 + row)]; }
float At(const Mat4& m, int row, int column) { return m[static_cast<size_t>(column * 4 + row)]; }

Vec3 Minus(Vec3 a, Vec3 b) { return Vec3{a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 Cross(Vec3 a, Vec3 b) {
    return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Normalized(Vec3 v) {
    const float length = std::sqrt(Dot(v, v));
    // A zero vector is returned as it is, so LookAt with eye equal to target gives zero rows
    // instead of NaN.
    if (length == 0) return v;
    return Vec3{v.x / length, v.y / length, v.z / length};
}
}  // namespace

Mat4 Identity() { return Mat4{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

Mat4 Multiply(const Mat4& a, const Mat4& b) {
    Mat4 out{};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += At(a, row, k) * At(b, k, column);
            At(out, row, column) = sum;
        }
    return out;
}

Mat4 Translation(Vec3 offset) {
    Mat4 m = Identity();
    At(m, 0, 3) = offset.x;
    At(m, 1, 3) = offset.y;
    At(m, 2, 3) = offset.z;
    return m;
}

Mat4 Scaling(Vec3 factors) {
    Mat4 m = Identity();
    At(m, 0, 0) = factors.x;
    At(m, 1, 1) = factors.y;
    At(m, 2, 2) = factors.z;
    return m;
}

Mat4 Perspective(float fovY, float aspect, float nearPlane, float farPlane) {
    // Dividing by 360 halves the angle and converts it to radians: 90 degrees gives tan(45) = 1,
    // so f = 1.
    const float f = 1.0f / std::tan(fovY * std::numbers::pi_v<float> / 360.0f);
    Mat4 m{};
    At(m, 0, 0) = f / aspect;
    At(m, 1, 1) = f;
    // Depth runs from -1 at the near plane to 1 at the far one. With planes 1 and 3 the terms are
    // -2 and -3: z = -1 gives -1 / 1, and z = -3 gives 3 / 3. The planes must differ.
    At(m, 2, 2) = (farPlane + nearPlane) / (nearPlane - farPlane);
    At(m, 2, 3) = 2 * farPlane * nearPlane / (nearPlane - farPlane);
    // Makes w the distance in front of the eye, which ProjectToScreen tests.
    At(m, 3, 2) = -1;
    return m;
}

Mat4 LookAt(Vec3 eye, Vec3 target, Vec3 up) {
    const Vec3 forward = Normalized(Minus(target, eye));
    // Left-handed: looking along +z with +y up puts +x on the right.
    const Vec3 side = Normalized(Cross(up, forward));
    const Vec3 trueUp = Cross(forward, side);
    Mat4 m = Identity();
    At(m, 0, 0) = side.x;
    At(m, 0, 1) = side.y;
    At(m, 0, 2) = side.z;
    At(m, 1, 0) = trueUp.x;
    At(m, 1, 1) = trueUp.y;
    At(m, 1, 2) = trueUp.z;
    // Negating forward puts what lies ahead on -z. From an eye at (0, 0, -10) looking at the
    // origin, the origin gets z = -10.
    At(m, 2, 0) = -forward.x;
    At(m, 2, 1) = -forward.y;
    At(m, 2, 2) = -forward.z;
    At(m, 0, 3) = -Dot(side, eye);
    At(m, 1, 3) = -Dot(trueUp, eye);
    At(m, 2, 3) = Dot(forward, eye);
    return m;
}

bool ProjectToScreen(const Mat4& mvp, Vec3 p, int width, int height, float& x, float& y) {
    float clip[4];
    for (int row = 0; row < 4; ++row)
        clip[row] = At(mvp, row, 0) * p.x + At(mvp, row, 1) * p.y + At(mvp, row, 2) * p.z +
                    At(mvp, row, 3);
    // Rejects points at or behind the eye before dividing, leaving x and y unset. Points off the
    // screen's sides still return true.
    if (clip[3] <= 0) return false;
    const float ndcX = clip[0] / clip[3];
    const float ndcY = clip[1] / clip[3];
    x = (ndcX + 1) * 0.5f * static_cast<float>(width);
    y = (1 - ndcY) * 0.5f * static_cast<float>(height);
    return true;
}

}  // namespace engine::render
