#pragma once
// VideoTapController: the tap control of the video planes.
//
// A single tap on a plane plays or pauses it on its texture. In full-screen
// mode (the options menu's switch), or when the plane cannot play on a
// texture, the tap starts it full screen instead. A double tap turns the
// screen back to portrait. The plane hit is the first one the engine lists
// whose own collider the tap's ray meets within kPickDistance; nothing else
// in the scene blocks the ray.
//
// The controller listens to the gesture events from Start until it is
// destroyed. It also holds the start of full-screen playback, which the
// options menu uses as well.

#include <memory>

#include "platform/engine/Coroutine.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ScriptBehaviour.h"

namespace scripts {

class VideoSurface;

class VideoTapController : public engine::ScriptBehaviour {
public:
    class FullscreenPlayRoutine;

    // How far from the camera a tap still reaches a plane, in world units.
    static constexpr float kPickDistance = 10000.0f;

    void Start() override;
    void Update() override {}
    void OnDestroy() override;

    void OnSingleTap();
    void OnDoubleTap();

    // The plane under a screen point (pixels from the bottom-left), or none;
    // none also when the scene has no AR camera rig with a camera.
    static engine::Ref<VideoSurface> PickVideo(engine::Vector3 screenPoint);
    // The first options controller's full-screen flag; false without one.
    static bool IsFullscreenMode();
    static bool IsOptionsMenuPresent();
    // Pauses every plane playing on its texture except `keep`.
    static void PauseOthers(const engine::Ref<VideoSurface>& keep);

    // The plane hit by the latest single tap, or none.
    const engine::Ref<VideoSurface>& PickedVideo() const { return pickedVideo; }

    // A routine that starts `video` full screen; the caller starts it as a
    // coroutine of its own behaviour (after ShowBusyIcon on the surface).
    static std::shared_ptr<FullscreenPlayRoutine> FullscreenPlay(const engine::Ref<VideoSurface>& video);

private:
    void StartFullscreen(const engine::Ref<VideoSurface>& video);
    void PlayOrPauseOnTexture(const engine::Ref<VideoSurface>& video);

    engine::Ref<VideoSurface> pickedVideo;
};

// Lets the screen rotate freely, waits for the end of the frame and 0.3 s so
// that the rotation has settled, then asks the player to play full screen
// from the start. When the player refuses, or when the engine's own movie
// call has played the video (it has ended by the time Play returns), the
// surface puts its icon back and returns to portrait, so that neither the
// busy icon nor the free rotation stays behind.
class VideoTapController::FullscreenPlayRoutine : public engine::IEnumerator {
public:
    explicit FullscreenPlayRoutine(engine::Ref<VideoSurface> surface) : video(std::move(surface)) {}

    bool MoveNext() override;
    std::shared_ptr<engine::YieldInstruction> Current() const override { return current; }
    void Dispose() override { state = -1; }
    void Reset() override;

private:
    engine::Ref<VideoSurface> video;
    int state = 0;
    std::shared_ptr<engine::YieldInstruction> current;
};

}  // namespace scripts
