#pragma once
// The video state and media type shared with the native player by number.

#include <string>

namespace scripts {

// The state of one video. Values outside the list can come back from the
// native side; they are kept as they are, never clamped.
enum class MediaState : int {
    EndReached = 0,
    Paused = 1,
    Stopped = 2,
    PlayingOnTexture = 3,
    Ready = 4,
    NotReady = 5,
    Failed = 6,
    PlayingFullscreen = 7,
};

// Where a video may play.
enum class VideoType : int {
    TextureOnly = 0,
    FullscreenOnly = 1,
    TextureAndFullscreen = 2,
};

// The member's name; the number for a value that has no member.
std::string ToString(MediaState state);
std::string ToString(VideoType type);

}  // namespace scripts
