/*
 * Checks the pixels that a small engine scene leaves in a drawn frame. SetUp builds a camera
 * looking down on a four-coloured plane; a test then changes the scene or the drawer, calls
 * DrawFrame and reads LastFrame. Seen ties the two sides together: it projects a world point
 * through the scene's camera and returns the colour at that pixel, so expectations are written as
 * world positions. Engine and Screen are reached through static calls, so SetUp puts both into a
 * known state before each test.
 */
#include "platform/engine/render/FrameDrawer.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Material.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/Transform.h"
#include "platform/gl/EglContext.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>

namespace engine::render {
namespace {

using Rgb = std::array<int, 3>;
constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255},
    kGrey{51, 51, 51};

::testing::AssertionResult Near(Rgb actual, Rgb expected) {
    // Each channel may be off by up to 3, which leaves room for rounding between float colours and
    // bytes.
    for (size_t i = 0; i < 3; ++i)
        if (std::abs(actual[i] - expected[i]) > 3)
            return ::testing::AssertionFailure()
                   << "(" << actual[0] << "," << actual[1] << "," << actual[2] << ") is not ("
                   << expected[0] << "," << expected[1] << "," << expected[2] << ")";
    return ::testing::AssertionSuccess();
}

// 16 x 16 pixels in four quarters, rows top first: red, green; blue, white.
std::vector<std::uint8_t> Quadrants() {
    const Rgb colours[] = {kRed, kGreen, kBlue, kWhite};
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // The lower half adds 2 and the right half adds 1: x 12, y 3 gives index 1, green; x
            // 3, y 12 gives index 2, blue.
            const Rgb& c = colours[(y / 8) * 2 + x / 8];
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(c[0]), static_cast<std::uint8_t>(c[1]),
                                     static_cast<std::uint8_t>(c[2]), 255});
        }
    return rgba;
}

class FrameDrawerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Screen::Configure(240, 320, 160);
        // 0.2 * 255 is 51, so this is kGrey, the colour the tests take to mean that no object
        // covers a point.
        drawer.SetBackgroundColor(Color{0.2f, 0.2f, 0.2f, 1});

        auto cameraObject = GameObject::Create("Camera");
        camera = cameraObject->AddComponent<Camera>();
        cameraObject->transform()->set_position({0, 9, -9});
        // The direction from (0, 9, -9) to the origin: the view is tilted down 45 degrees, and
        // larger z appears higher on the screen.
        cameraObject->transform()->set_rotation(Quaternion::LookRotation({0, -9, 9}));

        // A keyframe-like plane: a picture file's texture, flipped back by
        // the material, on a plane mirrored in x as video planes are.
        plane = GameObject::Create("Plane");
        plane->transform()->set_localScale({-0.5f, 0.5f, 0.5f});
        renderer = plane->AddComponent<Renderer>();
        renderer->set_mesh(MeshKind::Plane);
        auto material = Material::Create();
        material->set_mainTexture(Texture2D::CreateWithPixels(16, 16, Quadrants()));
        material->set_mainTextureScale({1, -1});
        renderer->set_material(material);
    }
    void TearDown() override { Engine::Reset(); }

    // The frame's pixel where `world` projects.
    Rgb Seen(Picture& frame, Vector3 world) const {
        const Vector3 p = camera->WorldToScreenPoint(world);
        const int x = static_cast<int>(p.x);
        // Screen points count y from the bottom, picture rows from the top. With a height of 320,
        // a y of 0.4 is row 319 and a y of 319.6 is row 0.
        const int y = Screen::height() - 1 - static_cast<int>(p.y);  // from the top
        const std::uint8_t* pixel = frame.At(x, y);
        return Rgb{pixel[0], pixel[1], pixel[2]};
    }

    // Members are built in this order and destroyed in reverse, so the GL context exists before
    // the drawer and outlives it. Keep it first.
    gl::EglContext context;
    FrameDrawer drawer;
    Ref<Camera> camera;
    Ref<GameObject> plane;
    Ref<Renderer> renderer;
};

TEST_F(FrameDrawerTest, TexturedPlaneAppearsWhereTheCameraProjectsIt) {
    drawer.DrawFrame();
    Picture frame = drawer.LastFrame();
    ASSERT_EQ(frame.width, 240);
    ASSERT_EQ(frame.height, 320);
    EXPECT_TRUE(Near(Seen(frame, {-1.2f, 0, 1.2f}), kRed)) << "far left: the picture's top left";
    EXPECT_TRUE(Near(Seen(frame, {1.2f, 0, 1.2f}), kGreen));
    EXPECT_TRUE(Near(Seen(frame, {-1.2f, 0, -1.2f}), kBlue));
    EXPECT_TRUE(Near(Seen(frame, {1.2f, 0, -1.2f}), kWhite));
    EXPECT_TRUE(Near(Seen(frame, {3.5f, 0, 0}), kGrey)) << "beside the plane";
}

TEST_F(FrameDrawerTest, HiddenRenderersAreNotDrawn) {
    // The lambdas reach the members through this, so they act on whatever objects the latest SetUp
    // stored, not on those present when the table was built.
    const std::vector<std::pair<const char*, std::function<void()>>> hide = {
        {"disabled renderer", [&] { renderer->set_enabled(false); }},
        {"inactive object", [&] { plane->SetActive(false); }},
        {"no mesh", [&] { renderer->set_mesh(MeshKind::None); }},
        {"camera disabled", [&] { camera->set_enabled(false); }},
    };
    for (const auto& [name, apply] : hide) {
        // Builds a new scene for each case, so the previous case's change does not hide the plane
        // in this one.
        SetUp();
        apply();
        drawer.DrawFrame();
        Picture frame = drawer.LastFrame();
        // This point is red while the plane is visible. With the camera disabled the background
        // colour is still expected.
        EXPECT_TRUE(Near(Seen(frame, {-1.2f, 0, 1.2f}), kGrey)) << name;
    }
}

// Both cameras stand at the same place and differ only in direction. Seen still projects through
// the scene's own camera, so the probe is the pixel where the plane would be red if that camera
// had been used.
TEST_F(FrameDrawerTest, HostCameraWinsOverTheScenesCamera) {
    auto away = GameObject::Create("Away")->AddComponent<Camera>();
    away->transform()->set_position({0, 9, -9});
    away->transform()->set_rotation(Quaternion::LookRotation({0, 1, 0}));  // at the sky
    drawer.SetCamera(away);
    drawer.DrawFrame();
    Picture frame = drawer.LastFrame();
    EXPECT_TRUE(Near(Seen(frame, {-1.2f, 0, 1.2f}), kGrey));
    EXPECT_EQ(drawer.CurrentCamera(), away);
}

TEST_F(FrameDrawerTest, CameraPictureBehindAndGuiListOnTop) {
    drawer.SetCameraPicture(std::make_shared<Picture>(Picture::Filled(4, 4, 0, 0, 255)));
    DrawList list;
    const Vector3 centre = camera->WorldToScreenPoint({-1.2f, 0, 1.2f});
    // Draw list rectangles count y from the top, so the projected y is turned over before the 10 x
    // 10 square is centred on it.
    const float top = static_cast<float>(Screen::height()) - centre.y;
    list.AddQuad(QuadCommand::Solid({centre.x - 5, top - 5, 10, 10}, Color{0, 1, 0, 1}));
    // The drawer gets a pointer to a local list, which has to stay alive for as long as frames are
    // drawn.
    drawer.SetDrawListSource([&list] { return &list; });
    drawer.DrawFrame();
    Picture frame = drawer.LastFrame();
    EXPECT_TRUE(Near(Seen(frame, {-1.2f, 0, 1.2f}), kGreen)) << "the GUI covers the plane";
    // The GUI square reaches only 5 pixels from the other probe, so the green here comes from the
    // texture.
    EXPECT_TRUE(Near(Seen(frame, {1.2f, 0, 1.2f}), kGreen)) << "the plane's green quarter";
    EXPECT_TRUE(Near(Seen(frame, {1.2f, 0, -1.2f}), kWhite));
    EXPECT_TRUE(Near(Seen(frame, {3.5f, 0, 0}), kBlue)) << "the camera picture";
}

TEST_F(FrameDrawerTest, MoviePictureReplacesSceneAndGui) {
    DrawList list;
    list.AddQuad(QuadCommand::Solid({0, 0, 240, 320}, Color{0, 1, 0, 1}));
    drawer.SetDrawListSource([&list] { return &list; });
    // 24 x 32 has the same 3:4 shape as the 240 x 320 screen, so the movie fills it without bars.
    const Picture movie = Picture::Filled(24, 32, 255, 255, 255);
    bool playing = true;
    // A null result means that no movie is playing. The flag is captured by reference, so clearing
    // it later changes the answer without setting a new source.
    drawer.SetMovieSource([&] { return playing ? &movie : nullptr; });
    drawer.DrawFrame();
    Picture frame = drawer.LastFrame();
    EXPECT_TRUE(Near(Seen(frame, {-1.2f, 0, 1.2f}), kWhite));
    EXPECT_TRUE(Near(Seen(frame, {3.5f, 0, 0}), kWhite));

    playing = false;
    drawer.DrawFrame();
    frame = drawer.LastFrame();
    EXPECT_TRUE(Near(Seen(frame, {3.5f, 0, 0}), kGreen)) << "the movie has ended";
}

TEST_F(FrameDrawerTest, SnapshotWritesTheDrawnFrameAndReportsAFailedOne) {
    const std::string good = ::testing::TempDir() + "drawer-snapshot.png";
    // Removes a file left by an earlier run, which could otherwise pass for this frame's snapshot.
    std::filesystem::remove(good);
    // The failing request comes first, so the good file can only appear if the drawer carries on
    // after a failure and throws once the queue is done.
    drawer.RequestSnapshot("/nonexistent/dir/frame.png");
    drawer.RequestSnapshot(good);
    EXPECT_THROW(drawer.DrawFrame(), std::runtime_error);
    const Picture written = ReadPng(good);
    EXPECT_EQ(written.rgba, drawer.LastFrame().rgba) << "the good one is written all the same";
    std::filesystem::remove(good);
    // The failed request must be dropped too, or this frame would throw again. The good file was
    // deleted just before, so a repeated write would show.
    EXPECT_NO_THROW(drawer.DrawFrame()) << "requests are used up";
    EXPECT_FALSE(std::filesystem::exists(good));
}

TEST_F(FrameDrawerTest, FrameFollowsTheTurnedScreen) {
    // SetUp configured 240 x 320; the turn swaps the sides, and the next frame has to take the new
    // size.
    Screen::set_orientation(ScreenOrientation::LandscapeLeft);
    drawer.DrawFrame();
    const Picture frame = drawer.LastFrame();
    EXPECT_EQ(frame.width, 320);
    EXPECT_EQ(frame.height, 240);
}

TEST_F(FrameDrawerTest, DrawingChangesNothingTheScriptsSee) {
    // A renderer with a mesh but no material: drawing it must not create one as a side effect.
    auto bare = GameObject::Create("Bare")->AddComponent<Renderer>();
    bare->set_mesh(MeshKind::Quad);
    const size_t objects = Object::FindObjectsOfType<Object>().size();
    const Vector3 scale = plane->transform()->localScale();
    drawer.DrawFrame();
    drawer.DrawFrame();
    // Has to come before the material() call below, since asking for a material creates one and
    // would raise the count.
    EXPECT_EQ(Object::FindObjectsOfType<Object>().size(), objects) << "no material made";
    EXPECT_TRUE(bare->material()) << "a renderer without one still gets one when it asks";
    EXPECT_EQ(plane->transform()->localScale(), scale);
    EXPECT_EQ(renderer->material()->mainTextureScale(), (Vector2{1, -1}));
    EXPECT_TRUE(renderer->enabled());
}

}  // namespace
}  // namespace engine::render
