/*
 * Implements the rotation and matrix arithmetic behind the value types. Quaternions are built from
 * an axis and angle, from Euler angles or from a viewing direction, and are applied to vectors by
 * operator*. TRS uses that operator to turn position, rotation and scale into a matrix, and the
 * Multiply functions apply such a matrix to points or directions. In products of quaternions or of
 * matrices the right-hand operand acts first. The functions keep no state, and angles are degrees
 * at the interface and radians inside.
 */
#include "platform/engine/Math.h"

#include <algorithm>
#include <numbers>

namespace engine {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
}  // namespace

// A quaternion holds the sine and cosine of half the angle: 90 degrees about up gives about (0,
// 0.707, 0, 0.707). The axis need not have unit length.
Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    const Vector3 n = axis.normalized();
    const float half = degrees * kDegToRad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    // Z first, then X, then Y (each about the world axes).
    return AngleAxis(yDeg, Vector3::up()) * AngleAxis(xDeg, Vector3::right()) *
           AngleAxis(zDeg, Vector3::forward());
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = forward.normalized();
    // normalized() returns exact zero for a vector too short to have a direction, so the exact
    // comparison is enough here and below.
    if (f.magnitude() == 0) return identity();
    Vector3 r = Vector3::Cross(up, f).normalized();
    // The cross product vanishes when up is parallel to f. Looking along (0, 1, 0) with the
    // default up, this line gives r = (-1, 0, 0) instead.
    if (r.magnitude() == 0) r = Vector3::Cross(Vector3::forward(), f).normalized();
    // Reached when f lies along the Z axis and up is parallel to it as well; X is then
    // perpendicular to f.
    if (r.magnitude() == 0) r = Vector3::right();
    const Vector3 u = Vector3::Cross(f, r);
    // Rotation matrix with columns r, u, f to a quaternion.
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    // For a rotation matrix the trace is 4w*w - 1. Each branch below solves first for a component
    // that is not small, and s is four times that component, so the divisions stay well
    // conditioned. A half turn about Y has the diagonal -1, 1, -1 and takes the m11 branch with s
    // = 4, giving y = 1 and w = 0.
    const float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0) {
        const float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q;
}

Vector3 Quaternion::eulerAngles() const {
    // Inverse of Euler(): R = Ry * Rx * Rz.
    const Vector3 f = *this * Vector3::forward();
    const Vector3 u = *this * Vector3::up();
    const Vector3 r = *this * Vector3::right();
    // A positive X angle tips forward downwards, so f.y is minus its sine. The clamp absorbs
    // rounding just outside -1..1; the value only decides which case applies below.
    const float sinX = std::clamp(-f.y, -1.0f, 1.0f);
    // atan2 keeps precision near +-90 degrees, where asin does not.
    const float xRad = std::atan2(-f.y, std::sqrt(f.x * f.x + f.z * f.z));
    float yRad = 0, zRad = 0;
    // Away from the poles cos(x) is positive and cancels in both ratios: f.x and f.z carry the Y
    // angle, r.y and u.y the Z angle.
    if (std::abs(sinX) < 0.9999f) {
        yRad = std::atan2(f.x, f.z);
        zRad = std::atan2(r.y, u.y);
    } else {
        // Within about one degree of straight up or down, Y and Z turn about nearly the same axis
        // and cannot be told apart. Z stays 0 and the whole turn is reported as Y.
        yRad = std::atan2(-r.z, r.x);
    }
    // atan2 gives negative angles for half the circle; -30 is returned as 330.
    auto wrap = [](float deg) { return deg < 0 ? deg + 360.0f : deg; };
    return {wrap(xRad * kRadToDeg), wrap(yRad * kRadToDeg), wrap(zRad * kRadToDeg)};
}

// Composes two rotations; a * b applies b first, then a. The order matters, as rotations do not
// commute in general.
Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// A shorter form of q * v * inverse(q), without building the intermediate quaternions. It is a
// pure rotation only for a unit quaternion; q is not normalised here.
Vector3 operator*(Quaternion q, Vector3 v) {
    const Vector3 u{q.x, q.y, q.z};
    const Vector3 t = 2.0f * Vector3::Cross(u, v);
    return v + q.w * t + Vector3::Cross(u, t);
}

// Scales first, then rotates, then translates. The first three columns are the images of the
// scaled axes and the last is the position.
Matrix4x4 Matrix4x4::TRS(Vector3 p, Quaternion q, Vector3 s) {
    Matrix4x4 out;
    const Vector3 cx = q * Vector3{s.x, 0, 0};
    const Vector3 cy = q * Vector3{0, s.y, 0};
    const Vector3 cz = q * Vector3{0, 0, s.z};
    out.m[0][0] = cx.x; out.m[0][1] = cx.y; out.m[0][2] = cx.z; out.m[0][3] = 0;
    out.m[1][0] = cy.x; out.m[1][1] = cy.y; out.m[1][2] = cy.z; out.m[1][3] = 0;
    out.m[2][0] = cz.x; out.m[2][1] = cz.y; out.m[2][2] = cz.z; out.m[2][3] = 0;
    out.m[3][0] = p.x;  out.m[3][1] = p.y;  out.m[3][2] = p.z;  out.m[3][3] = 1;
    return out;
}

Matrix4x4 Matrix4x4::Scale(Vector3 s) { return TRS({}, Quaternion::identity(), s); }
Matrix4x4 Matrix4x4::Translate(Vector3 p) { return TRS(p, Quaternion::identity(), Vector3::one()); }

// The field of view is vertical; aspect is width over height. With zNear 1 and zFar 3 the depth
// terms are -2 and -3: a point at z = -1 gets depth -1 / 1 = -1, and one at z = -3 gets 3 / 3 = 1.
Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
    Matrix4x4 out;
    const float f = 1.0f / std::tan(fovYDegrees * kDegToRad * 0.5f);
    out.m[0][0] = f / aspect;
    out.m[1][1] = f;
    out.m[2][2] = (zFar + zNear) / (zNear - zFar);
    out.m[2][3] = -1;
    out.m[3][2] = 2 * zFar * zNear / (zNear - zFar);
    // A new matrix starts as identity, so this element has to be cleared for w to become exactly
    // -z.
    out.m[3][3] = 0;
    return out;
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 out;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += a(row, k) * b(k, col);
            out(row, col) = sum;
        }
    return out;
}

// Applies rotation, scale and translation but ignores the bottom row, so it suits matrices such as
// those from TRS, not projections.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
            a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
            a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    const Matrix4x4& a = *this;
    const Vector3 v = MultiplyPoint3x4(p);
    const float w = a(3, 0) * p.x + a(3, 1) * p.y + a(3, 2) * p.z + a(3, 3);
    // A point with w = 0 has no finite projection; it is returned undivided.
    return w != 0 ? v / w : v;
}

// Leaves out the translation column, as directions and offsets have no position.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z,
            a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

Matrix4x4 Matrix4x4::inverse() const {
    // Gauss-Jordan with partial pivoting; a singular matrix gives all zeros.
    float a[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            a[r][c] = (*this)(r, c);
            a[r][c + 4] = r == c ? 1.0f : 0.0f;
        }
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        // The largest remaining element becomes the pivot, which limits rounding error and avoids
        // dividing by a zero on the diagonal of an invertible matrix.
        for (int r = col + 1; r < 4; ++r)
            if (std::abs(a[r][col]) > std::abs(a[pivot][col])) pivot = r;
        if (std::abs(a[pivot][col]) < 1e-12f) {
            Matrix4x4 zero;
            for (auto& column : zero.m)
                for (float& v : column) v = 0;
            return zero;
        }
        if (pivot != col)
            for (int c = 0; c < 8; ++c) std::swap(a[col][c], a[pivot][c]);
        // Copied first, because the loop overwrites a[col][col] while the later columns still need
        // the old value. The same holds for factor below.
        const float div = a[col][col];
        for (int c = 0; c < 8; ++c) a[col][c] /= div;
        for (int r = 0; r < 4; ++r) {
            if (r == col) continue;
            const float factor = a[r][col];
            for (int c = 0; c < 8; ++c) a[r][c] -= factor * a[col][c];
        }
    }
    // The left half is now the identity, and the same row steps have turned the right half into
    // the inverse.
    Matrix4x4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out(r, c) = a[r][c + 4];
    return out;
}

}  // namespace engine
