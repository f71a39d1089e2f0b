/*
 * Turns states and media types into text; a number without a member falls through the switch and
 * comes out as digits, so 9 gives "9".
 */
#include "scripts/video/MediaState.h"

namespace scripts {

std::string ToString(MediaState state) {
    // With no default label, a compiler that checks enum switches can warn when a member is added
    // without a name here.
    switch (state) {
        case MediaState::EndReached: return "EndReached";
        case MediaState::Paused: return "Paused";
        case MediaState::Stopped: return "Stopped";
        case MediaState::PlayingOnTexture: return "PlayingOnTexture";
        case MediaState::Ready: return "Ready";
        case MediaState::NotReady: return "NotReady";
        case MediaState::Failed: return "Failed";
        case MediaState::PlayingFullscreen: return "PlayingFullscreen";
    }
    return std::to_string(static_cast<int>(state));
}

std::string ToString(VideoType type) {
    switch (type) {
        case VideoType::TextureOnly: return "TextureOnly";
        case VideoType::FullscreenOnly: return "FullscreenOnly";
        case VideoType::TextureAndFullscreen: return "TextureAndFullscreen";
    }
    return std::to_string(static_cast<int>(type));
}

}  // namespace scripts
