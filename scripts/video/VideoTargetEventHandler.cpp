/*
 * Shows or hides an image target's content as the kit reports its status, and starts or pauses the
 * target's video to match. Start hides everything and then registers, and the reports drive the
 * rest. A loss hides the content at once but leaves the video running; Update counts frame time
 * and pauses it if the target stays away. The flags found and lostPending link the reports to that
 * countdown.
 */
#include "scripts/video/VideoTargetEventHandler.h"

#include "platform/engine/Collider.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/kit/KitTypes.h"
#include "scripts/video/VideoSurface.h"

namespace scripts {

namespace {

const engine::Registrar<VideoTargetEventHandler> kRegistrar("VideoTargetEventHandler");

}  // namespace

void VideoTargetEventHandler::Start() {
    trackable = GetComponent<kit::TrackableComponent>();
    // Hidden first: the registration reports the current status at once, and
    // that report decides whether the content shows.
    HideContentUntilReported();
    if (!trackable) {
        engine::Debug::LogWarning("VideoTargetEventHandler on \"" + name() +
                                  "\" has no trackable component; its content stays hidden");
        return;
    }
    // trackable has to be set by now, because a report made during the registration already reads
    // the target's name for its log line.
    trackable->RegisterStatusHandler(engine::RefTo(this));
}

// The previous status is ignored, so a change from 3 to 4 would run HandleTargetFound again.
void VideoTargetEventHandler::OnTargetStatusChanged(int /*previous*/, int current) {
    if (kit::IsVisibleStatus(current)) {
        HandleTargetFound();
    } else {
        HandleTargetLost();
    }
}

void VideoTargetEventHandler::HandleTargetFound() {
    SetContentEnabled(true);
    LogTargetLine(" found");
    if (auto plane = VideoPlane(); plane && plane->AutoPlay() && plane->Player().IsPlayableOnTexture()) {
        Autoplay(plane);
    }
    found = true;
    // Cancels the countdown: a target back after 1.5 s finds its video still playing, and Autoplay
    // leaves that alone.
    lostPending = false;
}

// Decides by the player's own state: the plane's copy may lag a frame.
void VideoTargetEventHandler::Autoplay(const engine::Ref<VideoSurface>& plane) {
    NativeVideoPlayer& player = plane->Player();
    switch (player.GetStatus()) {
        case MediaState::EndReached:
            PauseOthers(plane);
            player.Play(false, 0.0f);
            break;
        case MediaState::Paused:
        case MediaState::Stopped:
        case MediaState::Ready: {
            PauseOthers(plane);
            const float position = player.GetCurrentPosition();
            player.Play(false, position);
            break;
        }
        default:
            break;  // playing, loading, failed or full screen: nothing to start
    }
}

void VideoTargetEventHandler::HandleTargetLost() {
    SetContentEnabled(false);
    LogTargetLine(" lost");
    lostPending = true;
    lostTimer = 0.0f;
}

void VideoTargetEventHandler::Update() {
    if (!found || !lostPending) return;
    // The test comes before the addition and is strict. With frames of 0.5 s the fifth update
    // after a loss sees exactly 2.0 and waits; the sixth sees 2.5 and pauses.
    if (lostTimer > kLossPauseSeconds) {
        if (auto plane = VideoPlane(); plane && plane->State() == MediaState::PlayingOnTexture) {
            plane->Player().Pause();
        }
        lostPending = false;
    }
    lostTimer += engine::Time::deltaTime();
}

void VideoTargetEventHandler::PauseOthers(const engine::Ref<VideoSurface>& keep) {
    for (const auto& plane : engine::Object::FindObjectsOfType<VideoSurface>()) {
        if (plane == keep) continue;
        if (plane->State() == MediaState::PlayingOnTexture) plane->Player().Pause();
    }
}

// The VideoSurface itself is not touched, which is why a video can play on while its plane is
// hidden.
void VideoTargetEventHandler::SetContentEnabled(bool enabled) {
    for (const auto& renderer : GetComponentsInChildren<engine::Renderer>()) renderer->set_enabled(enabled);
    for (const auto& collider : GetComponentsInChildren<engine::Collider>()) collider->set_enabled(enabled);
}

void VideoTargetEventHandler::HideContentUntilReported() {
    SetContentEnabled(false);
    // Has no effect on Update until found is set, and the report that sets it clears this flag
    // again.
    lostPending = true;
    lostTimer = 0.0f;
}

engine::Ref<VideoSurface> VideoTargetEventHandler::VideoPlane() const {
    const auto planes = GetComponentsInChildren<VideoSurface>();
    return planes.empty() ? engine::Ref<VideoSurface>() : planes.front();
}

void VideoTargetEventHandler::LogTargetLine(const std::string& closing) const {
    engine::Debug::Log(0, "Target " + trackable->TargetName() + closing);
}

}  // namespace scripts
