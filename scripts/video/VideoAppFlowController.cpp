/*
 * Adds a double-tap listener to the base flow; on a tap it searches the scene's VideoSurface
 * components and pauses the one it finds playing. The gesture event is static and the listener is
 * registered for this object, so each Init needs a Release that names the same object and method.
 */
#include "scripts/video/VideoAppFlowController.h"

#include "platform/engine/Object.h"
#include "platform/engine/TypeRegistry.h"
#include "scripts/flow/TouchGestures.h"
#include "scripts/video/VideoSurface.h"

namespace scripts {

namespace {

const engine::Registrar<VideoAppFlowController> kRegistrar("VideoAppFlowController",
                                                           [](auto& t) { t.template Base<AppFlowController>(); });

}  // namespace

void VideoAppFlowController::Init() {
    AppFlowController::Init();
    TouchGestures::onDoubleTap.Add(engine::RefTo(this), &VideoAppFlowController::PausePlayingVideo);
}

void VideoAppFlowController::Release() {
    AppFlowController::Release();
    TouchGestures::onDoubleTap.Remove(engine::RefTo(this), &VideoAppFlowController::PausePlayingVideo);
}

void VideoAppFlowController::PausePlayingVideo() {
    const auto video = FindPlayingVideo();
    // The search gives an empty reference when nothing plays on a texture, and the double tap then
    // has no effect here.
    if (video && video->Player().IsPlayableOnTexture()) video->Player().Pause();
}

engine::Ref<VideoSurface> VideoAppFlowController::FindPlayingVideo() {
    for (const auto& surface : engine::Object::FindObjectsOfType<VideoSurface>())
        if (surface && surface->State() == MediaState::PlayingOnTexture) return surface;
    return {};
}

}  // namespace scripts
