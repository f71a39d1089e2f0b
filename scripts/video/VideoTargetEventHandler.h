#pragma once
// VideoTargetEventHandler: sits beside the kit's trackable component on an
// image target and turns its status reports into what the user sees.
//
// A visible report (2, 3 or 4) switches on every renderer and collider below
// the target and, when the target's video plane plays automatically and can
// play on its texture, starts or resumes its video after pausing every other
// plane that plays on its texture. A lost report switches the content off;
// in the first frame in which more than two seconds of frame time have
// passed since then, a plane still playing on its texture is paused. That
// test is made once per loss, and only once the target has been seen.

#include <string>

#include "platform/engine/Ref.h"
#include "platform/engine/ScriptBehaviour.h"
#include "platform/kit/ITrackableStatusHandler.h"
#include "platform/kit/TrackableComponent.h"

namespace scripts {

class VideoSurface;

class VideoTargetEventHandler : public engine::ScriptBehaviour, public kit::ITrackableStatusHandler {
public:
    // Frame time after a loss beyond which a playing video is paused.
    static constexpr float kLossPauseSeconds = 2.0f;

    void Start() override;
    void Update() override;
    void OnTargetStatusChanged(int previous, int current) override;

    void HandleTargetFound();
    void HandleTargetLost();
    // Pauses every plane playing on its texture except `keep`.
    static void PauseOthers(const engine::Ref<VideoSurface>& keep);

    // For the trace and tests.
    bool HasBeenFound() const { return found; }
    bool LossPending() const { return lostPending; }

private:
    void SetContentEnabled(bool enabled);
    void HideContentUntilReported();
    void Autoplay(const engine::Ref<VideoSurface>& plane);
    engine::Ref<VideoSurface> VideoPlane() const;
    void LogTargetLine(const std::string& closing) const;

    engine::Ref<kit::TrackableComponent> trackable;
    bool found = false;  // set by the first visible report, never cleared
    bool lostPending = false;
    float lostTimer = 0.0f;
};

}  // namespace scripts
