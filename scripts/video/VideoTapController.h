#pragma once
// VideoTapController: the tap control of the video planes. For now it holds
// the start of full-screen playback, which the options menu uses as well.

#include <memory>

#include "platform/engine/Coroutine.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ScriptBehaviour.h"

namespace scripts {

class VideoSurface;

class VideoTapController : public engine::ScriptBehaviour {
public:
    class FullscreenPlayRoutine;

    // A routine that starts `video` full screen; the caller starts it as a
    // coroutine of its own behaviour (after ShowBusyIcon on the surface).
    static std::shared_ptr<FullscreenPlayRoutine> FullscreenPlay(const engine::Ref<VideoSurface>& video);
};

// Lets the screen rotate freely, waits for the end of the frame and 0.3 s so
// that the rotation has settled, then asks the player to play full screen
// from the start. When the player refuses, the surface puts its icon back
// and returns to portrait, so that neither the busy icon nor the free
// rotation stays behind.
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
