/*
 * Builds small video scenes and steps them one frame at a time, so a test can say exactly what has
 * happened after each frame. SetUp starts from a reset engine and kit and names four textures,
 * which lets tests compare pictures by name through NameOf. The Add helpers wire up objects before
 * the first frame, and the components then start in that frame with their fields filled. TearDown
 * fails a test that logged an error line. A derived fixture has to call the base SetUp first,
 * because it resets everything.
 */
#pragma once
// A small scene for the video scripts: image targets with a handler, video
// planes with their icon child, an optional kit main behaviour, and frame
// stepping. FakeSceneTest adds the fake entry functions' bookkeeping.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Material.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/Transform.h"
#include "platform/kit/ImageTargetComponent.h"
#include "platform/kit/Kit.h"
#include "platform/kit/KitBehaviour.h"
#include "scripts/video/VideoSurface.h"
#include "scripts/video/VideoTargetEventHandler.h"
#include "tests/scripts/video/FakeVideoPlayer.h"

namespace videotest {

// Handles to one plane and its icon child. On a plane built without an icon iconRenderer is empty,
// so IconTexture must not be called on it.
struct Plane {
    engine::Ref<engine::GameObject> object;
    engine::Ref<scripts::VideoSurface> surface;
    engine::Ref<engine::Renderer> renderer;
    engine::Ref<engine::Renderer> iconRenderer;

    engine::Ref<engine::Texture> PlaneTexture() const { return renderer->material()->mainTexture(); }
    engine::Vector2 PlaneTextureScale() const { return renderer->material()->mainTextureScale(); }
    engine::Ref<engine::Texture> IconTexture() const { return iconRenderer->material()->mainTexture(); }
};

struct Target {
    engine::Ref<engine::GameObject> object;
    engine::Ref<kit::ImageTargetComponent> trackable;
    engine::Ref<scripts::VideoTargetEventHandler> handler;
};

class VideoSceneTest : public ::testing::Test {
protected:
    // The reset is done here as well as in TearDown, so a test does not depend on how the one
    // before it ended. The kit is reset before it is installed again.
    void SetUp() override {
        engine::Engine::Reset();
        kit::Kit::Reset();
        kit::Kit::Install();
        playIcon = engine::Texture2D::Create(4, 4);
        busyIcon = engine::Texture2D::Create(4, 4);
        errorIcon = engine::Texture2D::Create(4, 4);
        keyframe = engine::Texture2D::Create(8, 4);
        playIcon->set_name("play");
        busyIcon->set_name("busy");
        errorIcon->set_name("error");
        keyframe->set_name("keyframe");
    }
    void TearDown() override {
        // Checked before the resets below, while the test's own log is still what is being read.
        EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
        engine::Engine::Reset();
        kit::Kit::Reset();
    }

    engine::Ref<kit::KitBehaviour> AddKit() {
        return engine::GameObject::Create("Kit")->AddComponent<kit::KitBehaviour>();
    }

    // The object and the trackable share one name, so a test can report a status for the target
    // under the name it passed here.
    Target AddTarget(const std::string& name) {
        Target t;
        t.object = engine::GameObject::Create(name);
        t.trackable = t.object->AddComponent<kit::ImageTargetComponent>();
        t.trackable->targetName = name;
        t.handler = t.object->AddComponent<scripts::VideoTargetEventHandler>();
        return t;
    }

    engine::Ref<engine::GameObject> AddChild(const engine::Ref<engine::GameObject>& parent, const std::string& name,
                                             bool withRenderer) {
        auto child = engine::GameObject::Create(name);
        // An empty parent leaves the object at the root of the scene, which is what tests get by
        // passing {} to AddPlane.
        if (parent) child->transform()->SetParent(parent->transform(), false);
        if (withRenderer) child->AddComponent<engine::Renderer>();
        return child;
    }

    // The icon child is made before the surface component, and the fields are filled right after
    // it. Everything is in place by the first frame, in which the surface starts and loads, so
    // tests may still change scale, keyframe or media type until then.
    Plane AddPlane(const engine::Ref<engine::GameObject>& parent, const std::string& path = "Demo.mp4",
                   bool autoPlay = false, bool withIcon = true) {
        Plane p;
        p.object = AddChild(parent, "Plane", true);
        p.renderer = p.object->GetComponent<engine::Renderer>();
        if (withIcon) {
            auto icon = AddChild(p.object, scripts::VideoSurface::kIconName, true);
            p.iconRenderer = icon->GetComponent<engine::Renderer>();
        }
        p.surface = p.object->AddComponent<scripts::VideoSurface>();
        p.surface->videoPath = path;
        p.surface->autoPlay = autoPlay;
        p.surface->playIcon = playIcon;
        p.surface->busyIcon = busyIcon;
        p.surface->errorIcon = errorIcon;
        return p;
    }

    static void Frames(int count) {
        for (int i = 0; i < count; ++i) engine::Engine::RunFrame();
    }

    // Runs frames until the plane records `state`; false after `limit` frames.
    static bool RunUntil(const Plane& p, scripts::MediaState state, int limit = 20) {
        // The state is looked at before each frame, so a plane already in it costs no frame; the
        // last line covers the frame the loop ended on.
        for (int i = 0; i < limit; ++i) {
            if (p.surface->State() == state) return true;
            engine::Engine::RunFrame();
        }
        return p.surface->State() == state;
    }

    static std::vector<std::string> Lines(engine::LogLevel level) {
        std::vector<std::string> out;
        for (const auto& e : engine::Debug::Entries())
            if (e.level == level) out.push_back(e.text);
        return out;
    }
    static std::vector<std::string> ErrorLines() { return Lines(engine::LogLevel::Error); }

    engine::Ref<engine::Texture2D> playIcon;
    engine::Ref<engine::Texture2D> busyIcon;
    engine::Ref<engine::Texture2D> errorIcon;
    engine::Ref<engine::Texture2D> keyframe;
};

class FakeSceneTest : public VideoSceneTest {
protected:
    // The fake is cleared last, so calls made while the old scene was being reset are not counted
    // for the new test.
    void SetUp() override {
        VideoSceneTest::SetUp();
        fakeplayer::Reset();
    }
    void TearDown() override {
        EXPECT_EQ(fakeplayer::Misuses(), 0) << "an entry was called with a destroyed handle";
        VideoSceneTest::TearDown();
    }

    // Brings a plane on the fake to the running phase, its player `id`
    // reporting `state` (and playing on the texture when asked).
    static void BringToRunning(const Plane& p, int id, int state = 4) {
        Frames(1);  // Start, then create and load
        fakeplayer::Get(id).state = 4;
        Frames(1);  // texture ready
        fakeplayer::Get(id).state = state;
        Frames(1);  // the running step records the state
        ASSERT_EQ(static_cast<int>(p.surface->State()), state);
    }

};

inline std::string NameOf(const engine::Ref<engine::Texture>& texture) {
    return texture ? texture->name() : std::string("(none)");
}

}  // namespace videotest
