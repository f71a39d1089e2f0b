/*
 * Checks the engine's vector, quaternion, matrix and rectangle maths against values worked out by
 * hand, and so pins its conventions: the order of Euler turns, the direction of view and which
 * edges belong to a rectangle. Rotations are compared by where they take the axes, within a small
 * tolerance.
 */
#include <gtest/gtest.h>

#include "platform/engine/Math.h"

namespace {

using namespace engine;

void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

struct EulerCase {
    Vector3 degrees;
    Vector3 forward;  // where +Z ends up
};

class EulerAngles : public ::testing::TestWithParam<EulerCase> {};

// Left-handed, Y up: a positive Y turn takes forward to +X, a positive X
// turn tips forward down to -Y.
TEST_P(EulerAngles, RotateForwardAndRoundTrip) {
    const auto& c = GetParam();
    const Quaternion q = Quaternion::Euler(c.degrees);
    ExpectNear(q * Vector3::forward(), c.forward);
    // The angles may come back as another triple for the same rotation, as with an X turn of 90,
    // so the rotations are compared through forward and up, which together fix a rotation.
    const Quaternion back = Quaternion::Euler(q.eulerAngles());
    ExpectNear(back * Vector3::forward(), q * Vector3::forward());
    ExpectNear(back * Vector3::up(), q * Vector3::up());
}

// For {30, 45, 10} the Z turn leaves forward alone, the X turn gives (0, -0.5, 0.866), and the Y
// turn shares 0.866 between X and Z as 0.866 * 0.7071 = 0.61237.
INSTANTIATE_TEST_SUITE_P(Table, EulerAngles,
                         ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 1}}, EulerCase{{0, 90, 0}, {1, 0, 0}},
                                           EulerCase{{90, 0, 0}, {0, -1, 0}}, EulerCase{{0, 0, 90}, {0, 0, 1}},
                                           EulerCase{{30, 45, 10}, {0.61237f, -0.5f, 0.61237f}},
                                           EulerCase{{0, 180, 0}, {0, 0, -1}}));

TEST(MathTest, LookRotationPointsForwardAndKeepsUp) {
    const Quaternion q = Quaternion::LookRotation({1, 0, 1}, Vector3::up());
    ExpectNear(q * Vector3::forward(), Vector3{1, 0, 1}.normalized());
    ExpectNear(q * Vector3::up(), Vector3::up());
    // Looking straight down, +Y is parallel to the view and cannot serve as up, so +Z is given.
    const Quaternion down = Quaternion::LookRotation({0, -1, 0}, {0, 0, 1});
    ExpectNear(down * Vector3::forward(), {0, -1, 0});
    ExpectNear(down * Vector3::up(), {0, 0, 1});
}

TEST(MathTest, TrsInverseUndoesTheTransform) {
    const Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 3, 4});
    const Vector3 p{0.5f, -1, 2};
    ExpectNear(m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p);
    ExpectNear(m.MultiplyVector({1, 0, 0}), Quaternion::Euler(10, 20, 30) * Vector3{2, 0, 0});
    Matrix4x4 singular = Matrix4x4::Scale({0, 1, 1});
    EXPECT_EQ(singular.inverse()(0, 0), 0.0f) << "a singular matrix inverts to zeros, not to NaN";
}

TEST(MathTest, PerspectiveMapsTheNearPlaneToMinusOne) {
    // A 90 degree field with aspect 1 reaches 1 to each side at distance 1, so (1, 1, -1) is a
    // corner of the near plane. The view looks along -Z, and the far plane at 10 lands on +1.
    const Matrix4x4 p = Matrix4x4::Perspective(90, 1, 1, 10);
    ExpectNear(p.MultiplyPoint({1, 1, -1}), {1, 1, -1});
    ExpectNear(p.MultiplyPoint({0, 0, -10}), {0, 0, 1});
}

TEST(MathTest, RectContainsItsTopLeftButNotItsFarEdge) {
    const Rect r(10, 20, 30, 40);
    EXPECT_TRUE(r.Contains({10, 20}));
    // xMax is 10 + 30 = 40 and yMax is 20 + 40 = 60; this point lies on the right edge and the
    // next on the bottom edge, with the other coordinate inside.
    EXPECT_FALSE(r.Contains({40, 30}));
    EXPECT_FALSE(r.Contains({20, 60}));
    EXPECT_EQ(r.xMax(), 40);
}

}  // namespace
