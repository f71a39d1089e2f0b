#pragma once
// VideoAppFlowController: the screen flow of AppFlowController plus one
// rule: a double tap pauses the first listed video plane that plays on its
// texture, in every flow state.

#include "platform/engine/Ref.h"
#include "scripts/flow/AppFlowController.h"

namespace scripts {

class VideoSurface;

class VideoAppFlowController : public AppFlowController {
public:
    // The base flow, then the double-tap pause (after the flow's own
    // double-tap handler).
    void Init() override;
    // The base release, then the double-tap pause is removed.
    void Release() override;
    void Tick() override {}

    void PausePlayingVideo();
    // The first listed plane whose recorded state is playing on its texture.
    static engine::Ref<VideoSurface> FindPlayingVideo();
};

}  // namespace scripts
