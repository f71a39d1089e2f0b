/*
 * Provides plain value types with public float fields, small operations inline and the longer
 * rotation and matrix routines only declared. Quaternions rotate vectors, and TRS joins a
 * position, a rotation and a scale into one matrix whose inverse maps points back. Operations
 * return new values and share no state, so the fields and the writable matrix accessor are the
 * ways to change a value in place. Equality, where defined, is exact, without a tolerance.
 */
#pragma once
// Small value types of the scripting API: vectors, quaternions, colours,
// rectangles, 4x4 matrices and rays.
//
// Conventions: a left-handed world with +Y up and +Z forward; Quaternion *
// Vector3 rotates the vector; Euler angles are degrees applied Z, then X,
// then Y; Matrix4x4 is column-major (m[column][row]) and maps column vectors.

#include <cmath>

namespace engine {

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
    // Exact comparison: two results that differ by rounding are unequal, and a NaN is not equal
    // even to itself.
    friend constexpr bool operator==(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }

    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    Vector3 normalized() const {
        const float m = magnitude();
        // A length of 1e-5 or less gives the zero vector instead of a division by almost nothing.
        // Callers can therefore test the result for zero, as LookRotation does.
        return m > 1e-5f ? Vector3{x / m, y / m, z / m} : Vector3{};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Swapping the arguments flips the sign. In this convention Cross(up, forward) is right: (0,
    // 1, 0) and (0, 0, 1) give (1, 0, 0).
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

    friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vector3 operator*(float s, Vector3 a) { return a * s; }
    friend constexpr Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    friend constexpr bool operator==(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
};

struct Quaternion {
    // w defaults to 1, so a default quaternion is the identity rotation rather than all zeros.
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {}; }
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // The rotation whose forward (+Z) is `forward` and whose up is as close to `up` as possible.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
    // Negating the vector part gives the inverse only for a unit quaternion; the length is not
    // divided out.
    static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    // Gives one set of angles for the rotation, not necessarily those passed to Euler(): an X
    // angle of 100 comes back as an equivalent set with X at 80.
    Vector3 eulerAngles() const;

    friend Quaternion operator*(Quaternion a, Quaternion b);
    friend Vector3 operator*(Quaternion q, Vector3 v);
};

struct Color {
    // A default colour is fully transparent, while the constructor with three components makes an
    // opaque one.
    float r = 0, g = 0, b = 0, a = 0;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    friend constexpr bool operator==(Color p, Color q) {
        return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a;
    }
};

// A rectangle as x, y, width, height in floats. For the GUI, y grows downwards.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    // The left and top edges belong to the rectangle, the right and bottom ones do not, so a point
    // on the shared edge of two adjoining rectangles is in just one. Rect(0, 0, 10, 10) contains
    // (0, 0) but not (10, 5). A zero or negative size contains nothing.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax(); }
    friend constexpr bool operator==(Rect a, Rect b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
};

struct Matrix4x4 {
    // Starts as the identity, so code that fills a matrix element by element must clear the
    // diagonal entries it does not want.
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};  // [column][row]

    static Matrix4x4 identity() { return {}; }
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    static Matrix4x4 Scale(Vector3 scale);
    static Matrix4x4 Translate(Vector3 offset);
    // A GL-style projection (camera looks along -Z in view space, depth -1..1).
    static Matrix4x4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
    Matrix4x4 inverse() const;
    // Takes the row first, as in written mathematics, and swaps the indices for storage: (0, 3)
    // reads m[3][0], the x translation.
    float operator()(int row, int column) const { return m[column][row]; }
    float& operator()(int row, int column) { return m[column][row]; }
    Vector3 MultiplyPoint(Vector3 p) const;   // with the perspective divide
    // Cheaper than MultiplyPoint, and gives the same result when the bottom row is 0, 0, 0, 1.
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    Vector3 MultiplyVector(Vector3 v) const;
    friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
};

struct Ray {
    Vector3 origin;
    Vector3 direction;  // normalised by the constructor
    // Leaves the direction at zero, so GetPoint returns the origin for any finite distance until a
    // direction is set.
    Ray() = default;
    // A direction too short to normalise becomes zero. Assigning to the public field later
    // bypasses this normalisation.
    Ray(Vector3 o, Vector3 d) : origin(o), direction(d.normalized()) {}
    // As the direction has unit length, distance is measured in the units of the origin; negative
    // values lie behind it.
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
