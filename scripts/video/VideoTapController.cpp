#include "scripts/video/VideoTapController.h"

#include "platform/engine/Exceptions.h"
#include "platform/engine/Screen.h"
#include "scripts/video/VideoSurface.h"

namespace scripts {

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
            if (video && !video->Player().Play(true, 0.0f)) video->OnFullscreenPlayRefused();
            return false;
        default:
            return false;
    }
}

void VideoTapController::FullscreenPlayRoutine::Reset() { throw engine::NotSupportedException(); }

}  // namespace scripts
