#include "scripts/video/VideoTapController.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/Input.h"
#include "platform/engine/Object.h"
#include "platform/engine/RaycastHit.h"
#include "platform/engine/Screen.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/kit/KitArManager.h"
#include "scripts/ar/ArOptionsController.h"
#include "scripts/flow/TouchGestures.h"
#include "scripts/video/VideoSurface.h"

namespace scripts {

namespace {

const engine::Registrar<VideoTapController> kRegistrar("VideoTapController");

// The first camera on the AR camera rig's object or below it, or none.
engine::Ref<engine::Camera> ArCamera() {
    // The rig and its camera list can both be empty; either case gives an empty reference, which
    // the caller has to test.
    const auto rig = kit::KitArManager::Instance().ArCameraRig();
    if (!rig) return {};
    const auto cameras = rig->gameObject()->GetComponentsInChildren<engine::Camera>();
    return cameras.empty() ? engine::Ref<engine::Camera>() : cameras.front();
}

}  // namespace

void VideoTapController::Start() {
    const auto self = engine::RefTo(this);
    // Reference and method together name the subscription, so OnDestroy has to pass the same pairs
    // to take it back.
    TouchGestures::onSingleTap.Add(self, &VideoTapController::OnSingleTap);
    TouchGestures::onDoubleTap.Add(self, &VideoTapController::OnDoubleTap);
}

// The gesture events are app-wide; a controller that is gone leaves them.
void VideoTapController::OnDestroy() {
    const auto self = engine::RefTo(this);
    TouchGestures::onSingleTap.Remove(self, &VideoTapController::OnSingleTap);
    TouchGestures::onDoubleTap.Remove(self, &VideoTapController::OnDoubleTap);
}

void VideoTapController::OnDoubleTap() {
    if (engine::Screen::orientation() != engine::ScreenOrientation::Portrait)
        engine::Screen::set_orientation(engine::ScreenOrientation::Portrait);
}

void VideoTapController::OnSingleTap() {
    if (kit::IsEditorPlayMode()) {
        if (const auto hit = PickVideo(engine::Input::mousePosition()))
            engine::Debug::Log(engine::LogLevel::Warning, "Tap on the video plane " + hit->name());
    }
    // Assigned before the test, so a tap that misses every plane also clears the pick of the tap
    // before.
    pickedVideo = PickVideo(engine::Input::mousePosition());
    if (!pickedVideo) return;
    if (IsFullscreenMode()) {
        if (!pickedVideo->Player().IsPlayableFullscreen()) return;
        // The video may be playing on its plane, so it is halted and rewound before the busy icon
        // appears. The start itself comes later, in the routine, which passes position 0 as well.
        pickedVideo->Player().Pause();
        pickedVideo->Player().SeekTo(0.0f);
        StartFullscreen(pickedVideo);
    } else if (!pickedVideo->Player().IsPlayableOnTexture()) {
        // A video that cannot play on its plane (a URL) always plays full screen.
        StartFullscreen(pickedVideo);
    } else {
        PlayOrPauseOnTexture(pickedVideo);
    }
}

void VideoTapController::StartFullscreen(const engine::Ref<VideoSurface>& video) {
    video->ShowBusyIcon();
    // This returns before the player is asked to play, so a refusal cannot be reported here; the
    // routine handles it.
    StartCoroutine(FullscreenPlay(video));
}

// The tap rule decides by the player's own state, not by the plane's copy.
void VideoTapController::PlayOrPauseOnTexture(const engine::Ref<VideoSurface>& video) {
    auto& player = video->Player();
    switch (player.GetStatus()) {
        // A finished video starts over at 0. The paused, stopped and ready states continue where
        // the player stands: one paused at 12.5 is played from 12.5.
        case MediaState::EndReached:
            PauseOthers(video);
            player.Play(false, 0.0f);
            break;
        case MediaState::PlayingOnTexture:
            player.Pause();
            break;
        case MediaState::Paused:
        case MediaState::Stopped:
        case MediaState::Ready: {
            PauseOthers(video);
            const float position = player.GetCurrentPosition();
            player.Play(false, position);
            break;
        }
        default:
            break;  // loading, failed or full screen: nothing to do
    }
}

engine::Ref<VideoSurface> VideoTapController::PickVideo(engine::Vector3 screenPoint) {
    const auto planes = engine::Object::FindObjectsOfType<VideoSurface>();
    const auto camera = ArCamera();
    if (!camera) return {};
    const engine::Ray ray = camera->ScreenPointToRay(screenPoint);
    // The list order decides, not the distance: the first plane hit wins.
    for (const auto& plane : planes) {
        const auto collider = plane->GetComponent<engine::Collider>();
        if (!collider) continue;
        engine::RaycastHit hit;
        // Each collider is tested by itself. With two planes under the point, listed at distances
        // 8 and 3, the one at 8 is returned.
        if (collider->Raycast(ray, hit, kPickDistance)) return plane;
    }
    return {};
}

bool VideoTapController::IsFullscreenMode() {
    const auto options = engine::Object::FindObjectOfType<ArOptionsController>();
    return options && options->fullscreenMode;
}

bool VideoTapController::IsOptionsMenuPresent() {
    return static_cast<bool>(engine::Object::FindObjectOfType<ArOptionsController>());
}

void VideoTapController::PauseOthers(const engine::Ref<VideoSurface>& keep) {
    for (const auto& plane : engine::Object::FindObjectsOfType<VideoSurface>()) {
        if (plane == keep) continue;
        if (plane->State() == MediaState::PlayingOnTexture) plane->Player().Pause();
    }
}

std::shared_ptr<VideoTapController::FullscreenPlayRoutine> VideoTapController::FullscreenPlay(
    const engine::Ref<VideoSurface>& video) {
    return std::make_shared<FullscreenPlayRoutine>(video);
}

bool VideoTapController::FullscreenPlayRoutine::MoveNext() {
    using engine::Screen;
    switch (state) {
        case 0:
            Screen::set_orientation(engine::ScreenOrientation::AutoRotation);
            Screen::set_autorotateToPortrait(true);
            Screen::set_autorotateToPortraitUpsideDown(true);
            Screen::set_autorotateToLandscapeLeft(true);
            Screen::set_autorotateToLandscapeRight(true);
            current = std::make_shared<engine::WaitForEndOfFrame>();
            state = 1;
            return true;
        case 1:
            current = std::make_shared<engine::WaitForSeconds>(0.3f);
            state = 2;
            return true;
        case 2:
            state = -1;
            // A plane destroyed during the wait has nothing left to play.
            if (!video) return false;
            if (!video->Player().Play(true, 0.0f)) {
                video->OnFullscreenPlayRefused();
            } else if (NativeVideoPlayer::PlaysFullscreenWithEngineMovie()) {
                video->OnEngineMovieEnded();
            }
            return false;
        default:
            return false;
    }
}

void VideoTapController::FullscreenPlayRoutine::Reset() { throw engine::NotSupportedException(); }

}  // namespace scripts
