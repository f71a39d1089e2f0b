#include <gtest/gtest.h>

#include "platform/engine/Camera.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "tests/platform/engine/EngineTestSupport.h"

namespace enginetest {
namespace {

using namespace engine;

class PhysicsTest : public EngineTest {
protected:
    // A 2x2x2 box at z = distance on the forward axis.
    Ref<BoxCollider> Box(const char* name, float distance, int layer = 0) {
        auto go = GameObject::Create(name);
        go->set_layer(layer);
        go->transform()->set_position({0, 0, distance});
        auto box = go->AddComponent<BoxCollider>();
        box->set_size({2, 2, 2});
        return box;
    }
    // Folds hit and miss into one string, so a single comparison covers both; no test object may
    // be called "none".
    static std::string HitName(Vector3 origin, Vector3 direction, float maxDistance = 1000,
                               int mask = Physics::DefaultRaycastLayers) {
        RaycastHit hit;
        if (!Physics::Raycast(origin, direction, hit, maxDistance, mask)) return "none";
        return hit.collider->name();
    }
};

TEST_F(PhysicsTest, NearestEnabledColliderOnAnActiveObjectIsHit) {
    auto nearBox = Box("near", 5);
    auto middle = Box("middle", 10);
    // All three boxes lie on the same ray, so each step below removes the nearest candidate and
    // exposes the next one.
    Box("far", 20, 2);
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}), "near");
    nearBox->set_enabled(false);
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}), "middle") << "disabled colliders are skipped";
    middle->gameObject()->SetActive(false);
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}), "none") << "inactive objects and layer 2 are skipped";
    // A mask has one bit per layer: 1 << 2 selects layer 2 alone.
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}, 1000, 1 << 2), "far") << "unless the mask asks for layer 2";
}

TEST_F(PhysicsTest, MaximumDistanceAndDirectionCount) {
    Box("box", 10);
    RaycastHit hit;
    // The direction has length 5, yet the distance comes back in world units: the near face is at
    // 10 - 1 = 9, inside the 9.5 limit and beyond the 8.5 used below.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 5}, hit, 9.5f));
    EXPECT_NEAR(hit.distance, 9.0f, 1e-4f);
    EXPECT_NEAR(hit.point.z, 9.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 8.5f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, hit)) << "behind the origin";
    EXPECT_FALSE(Physics::Raycast({0, 1.5f, 0}, {0, 0, 1}, hit)) << "passes above";
    EXPECT_FALSE(Physics::Raycast({0, 0, 10}, {0, 0, 1}, hit)) << "starts inside";
}

TEST_F(PhysicsTest, ColliderRaycastUsesTheTransform) {
    // A flat 10x10 plate (like a video plane) rotated to face the camera and scaled.
    auto go = GameObject::Create("plate");
    go->transform()->set_position({0, 0, 3});
    go->transform()->set_rotation(Quaternion::Euler(-90, 0, 0));
    go->transform()->set_localScale({0.1f, 0.1f, 0.1f});
    auto plate = go->AddComponent<BoxCollider>();
    plate->set_size({10, 0, 10});
    RaycastHit hit;
    EXPECT_TRUE(plate->Raycast(Ray({0.4f, 0.4f, 0}, {0, 0, 1}), hit, 100));
    EXPECT_NEAR(hit.distance, 3.0f, 1e-4f);
    EXPECT_TRUE(hit.transform() == go->transform());
    EXPECT_FALSE(plate->Raycast(Ray({0.6f, 0, 0}, {0, 0, 1}), hit, 100)) << "outside its half-width of 0.5";
    EXPECT_FALSE(plate->Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 2.9f));
}

// A collider switched off, or on an object that is not active in the
// hierarchy, is hit by neither cast, and is hit again once it is back.
TEST_F(PhysicsTest, ACollidersOwnCastMissesItWhileItIsOffOrInactive) {
    const struct {
        const char* name;
        void (*switchOff)(const Ref<BoxCollider>&, const Ref<GameObject>& parent);
        void (*switchOn)(const Ref<BoxCollider>&, const Ref<GameObject>& parent);
    } cases[] = {
        {"collider disabled", [](const auto& box, const auto&) { box->set_enabled(false); },
         [](const auto& box, const auto&) { box->set_enabled(true); }},
        {"object inactive", [](const auto& box, const auto&) { box->gameObject()->SetActive(false); },
         [](const auto& box, const auto&) { box->gameObject()->SetActive(true); }},
        {"parent inactive", [](const auto&, const auto& parent) { parent->SetActive(false); },
         [](const auto&, const auto& parent) { parent->SetActive(true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto parent = GameObject::Create("target");
        auto box = Box("box", 5);
        box->transform()->SetParent(parent->transform(), true);
        const Ray ray({0, 0, 0}, {0, 0, 1});
        RaycastHit hit;
        ASSERT_TRUE(box->Raycast(ray, hit, 100));
        c.switchOff(box, parent);
        hit = RaycastHit();
        EXPECT_FALSE(box->Raycast(ray, hit, 100));
        EXPECT_TRUE(hit.collider == nullptr) << "a miss leaves the hit alone";
        EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}), "none");
        c.switchOn(box, parent);
        EXPECT_TRUE(box->Raycast(ray, hit, 100));
        EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}), "box");
        Object::DestroyImmediate(parent);
    }
}

TEST_F(PhysicsTest, ScreenPointToRayUsesBottomLeftPixels) {
    Screen::Configure(400, 800, 160);
    auto go = GameObject::Create("cam");
    auto camera = go->AddComponent<Camera>();
    camera->set_fieldOfView(90);
    const Ray centre = camera->ScreenPointToRay({200, 400, 0});
    EXPECT_NEAR(centre.direction.z, 1.0f, 1e-5f);
    EXPECT_NEAR(centre.origin.z, camera->nearClipPlane(), 1e-5f);
    const Ray top = camera->ScreenPointToRay({200, 800, 0});
    EXPECT_GT(top.direction.y, 0.0f) << "y grows upwards from the bottom edge";
    EXPECT_NEAR(top.direction.y / top.direction.z, 1.0f, 1e-4f) << "tan(45 degrees) at the top edge";
    const Ray left = camera->ScreenPointToRay({0, 400, 0});
    // Half the width is tan(45 degrees) * 400 / 800 = 0.5 per unit of depth, negative on the left.
    EXPECT_NEAR(left.direction.x / left.direction.z, -0.5f, 1e-4f) << "aspect 0.5";

    const Vector3 back = camera->WorldToScreenPoint(top.GetPoint(10));
    EXPECT_NEAR(back.x, 200, 1e-2f);
    EXPECT_NEAR(back.y, 800, 1e-2f);
}

TEST_F(PhysicsTest, TapRayFromARotatedCameraHitsThePlane) {
    Screen::Configure(400, 800, 160);
    auto cam = GameObject::Create("cam");
    cam->transform()->set_position({0, 5, 0});
    // Looking straight down, the view is parallel to the world's y axis, so +z is given as the up
    // direction.
    cam->transform()->set_rotation(Quaternion::LookRotation({0, -1, 0}, {0, 0, 1}));
    auto camera = cam->AddComponent<Camera>();
    auto plane = GameObject::Create("plane");
    plane->AddComponent<BoxCollider>()->set_size({10, 0, 10});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(camera->ScreenPointToRay({200, 400, 0}), hit));
    EXPECT_EQ(hit.collider->name(), "plane");
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
    EXPECT_TRUE(Camera::main() == nullptr) << "no camera is tagged MainCamera";
    // Tagging after creation is enough: the same call that gave null now finds the camera.
    cam->set_tag("MainCamera");
    EXPECT_TRUE(Camera::main() == camera);
}

}  // namespace
}  // namespace enginetest
