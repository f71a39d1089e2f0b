#pragma once
// Turns what the screen shows into pixels once per frame: the engine's Draw
// hook calls DrawFrame.
//
// A frame is, from the back: the camera view (the camera picture the host
// set, or a plain colour), every visible renderer of the scene with its
// material's main texture, projected by the scene's camera, then the GUI's
// draw list. While the host reports a full-screen movie picture, that
// picture alone fills the screen instead, as the system's movie player
// covers the app.
//
// The drawer only reads the scene and the draw list: it changes nothing the
// scripts can see.

#include "platform/engine/Camera.h"
#include "platform/engine/render/DrawList.h"
#include "platform/engine/render/FrameRenderer.h"
#include "platform/engine/render/Picture.h"
#include "platform/engine/render/PictureTexture.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine::render {

class FrameDrawer {
public:
    // The GUI's repaint list of this frame, or null for none.
    using DrawListSource = std::function<const DrawList*()>;
    // The full-screen movie's current picture, or null while none plays.
    using MovieSource = std::function<const Picture*()>;

    // Makes nothing yet: the GL objects come with the first DrawFrame, which
    // needs the engine's GL context current on this thread.
    FrameDrawer() = default;

    // The camera view: a picture scaled to cover the screen (null: none, the
    // background colour shows).
    void SetCameraPicture(std::shared_ptr<const Picture> picture);
    void SetBackgroundColor(const Color& color) { background_ = color; }
    // The camera that projects the scene; none (the default) means the first
    // enabled Camera of the scene.
    void SetCamera(const Ref<Camera>& camera) { camera_ = camera; }
    void SetDrawListSource(DrawListSource source) { drawList_ = std::move(source); }
    void SetMovieSource(MovieSource source) { movie_ = std::move(source); }

    // Draws the frame at the screen's current size, then writes the
    // snapshots requested since the last frame. Throws std::runtime_error
    // when a snapshot cannot be written (the others are still written).
    void DrawFrame();

    // Asks for the next drawn frame to be written to `path` as PNG.
    void RequestSnapshot(std::string path) { snapshots_.push_back(std::move(path)); }
    // The last drawn frame, rows top first (an empty picture before the first).
    Picture LastFrame();

    // The camera that DrawFrame projects with, or none.
    Ref<Camera> CurrentCamera() const;

private:
    void DrawScene();
    void DrawRenderers(const Ref<Camera>& camera);
    void WriteSnapshots();

    std::unique_ptr<FrameRenderer> renderer_;
    std::shared_ptr<const Picture> cameraPicture_;
    std::unique_ptr<PictureTexture> cameraTexture_;
    bool cameraTextureStale_ = false;
    Color background_{0, 0, 0, 1};
    Ref<Camera> camera_;
    DrawListSource drawList_;
    MovieSource movie_;
    std::vector<std::string> snapshots_;
};

}  // namespace engine::render
