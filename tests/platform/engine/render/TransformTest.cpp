/*
 * Checks 2D transforms and the 4x4 camera matrices by feeding in points and rectangles whose
 * images can be worked out by hand. The 2D tests cover scaling about a pivot, composition and
 * mirroring. The matrix tests build a view, multiply it by a projection and follow world points to
 * pixel positions, which fixes both the handedness and the direction of screen y.
 */
#include "platform/engine/render/DrawList.h"
#include "platform/engine/render/Matrix.h"

#include <gtest/gtest.h>

namespace engine::render {
namespace {

void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.width, expected.width);
    EXPECT_FLOAT_EQ(actual.height, expected.height);
}

TEST(Transform2D, ScalingAboutAPivotKeepsThePivot) {
    // Distances from the pivot are scaled: x goes from 90 to 100 + (90 - 100) * 2 = 80, and y from
    // 30 to 40 + (30 - 40) * 0.5 = 35.
    const Transform2D t = Transform2D::ScaleAbout({2, 0.5f}, {100, 40});
    const Vec2 pivot = t.Apply(Vec2{100, 40});
    EXPECT_FLOAT_EQ(pivot.x, 100);
    EXPECT_FLOAT_EQ(pivot.y, 40);
    ExpectRect(t.Apply(Rect{90, 30, 20, 20}), Rect{80, 35, 40, 10});
}

TEST(Transform2D, ComposesInnerFirst) {
    const Transform2D inner = Transform2D::ScaleAbout({2, 2}, {10, 10});
    const Transform2D outer{{3, 3}, {5, -5}};
    // The order matters: x = 0 goes through inner to -10 and then through outer to -25, while
    // outer first would give 5 and then 0.
    const Transform2D both = inner.Then(outer);
    for (Vec2 p : {Vec2{0, 0}, Vec2{10, 10}, Vec2{-7, 13}}) {
        const Vec2 stepwise = outer.Apply(inner.Apply(p));
        const Vec2 once = both.Apply(p);
        EXPECT_FLOAT_EQ(once.x, stepwise.x);
        EXPECT_FLOAT_EQ(once.y, stepwise.y);
    }
}

TEST(Transform2D, NegativeScaleStillGivesAPositiveRectangle) {
    // The edges x = 10 and x = 40 land on 190 and 160, so they swap roles and the smaller one has
    // to become the new x.
    const Transform2D mirror{{-1, 1}, {200, 0}};
    ExpectRect(mirror.Apply(Rect{10, 20, 30, 40}), Rect{160, 20, 30, 40});
}

TEST(Matrix, ProjectsTheLookedAtPointToTheScreenCentre) {
    const Mat4 view = LookAt({0, 6, -6}, {1, 0, 2}, {0, 1, 0});
    const Mat4 mvp = Multiply(Perspective(60, 4.0f / 3.0f, 0.1f, 100), view);
    float x = 0, y = 0;
    ASSERT_TRUE(ProjectToScreen(mvp, {1, 0, 2}, 640, 480, x, y));
    EXPECT_NEAR(x, 320, 0.01f);
    EXPECT_NEAR(y, 240, 0.01f);
    // A point higher in the world is higher on the screen (smaller y), and
    // one behind the eye projects nowhere.
    float upperX = 0, upperY = 0;
    ASSERT_TRUE(ProjectToScreen(mvp, {1, 1, 2}, 640, 480, upperX, upperY));
    EXPECT_LT(upperY, y);
    // From the eye this point is at (0, 6, -6), which runs against the view direction (1, -6, 8).
    EXPECT_FALSE(ProjectToScreen(mvp, {0, 12, -12}, 640, 480, x, y));
}

TEST(Matrix, LooksIntoALeftHandedWorld) {
    // Looking along +z with +y up: +x is on the right, +y at the top.
    const Mat4 mvp =
        Multiply(Perspective(60, 1, 0.1f, 100), LookAt({0, 0, -5}, {0, 0, 0}, {0, 1, 0}));
    float x = 0, y = 0;
    ASSERT_TRUE(ProjectToScreen(mvp, {1, 0, 0}, 100, 100, x, y));
    EXPECT_GT(x, 50);
    EXPECT_NEAR(y, 50, 0.01f);
    ASSERT_TRUE(ProjectToScreen(mvp, {0, 1, 0}, 100, 100, x, y));
    EXPECT_LT(y, 50);
}

}  // namespace
}  // namespace engine::render
