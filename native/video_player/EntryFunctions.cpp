// The flat entry functions over the opaque player handle.
//
// A handle owns one reference to its player; a load in flight holds another,
// so the player outlives a destroy until that load's report has run. No
// exception leaves an entry function: it is logged and the entry answers as
// it does for a failure.

#include <exception>
#include <memory>
#include <string>

#include "native/video_player/HandleAccess.h"
#include "native/video_player/VideoPlayerHelper.h"
#include "native/video_player/VideoPlayerHelperObject.h"
#include "platform/media/Log.h"

namespace {

using native::VideoPlayerHelper;

struct Handle {
    std::shared_ptr<VideoPlayerHelper> player;
};

VideoPlayerHelper* From(void* handle) {
    return handle == nullptr ? nullptr : static_cast<Handle*>(handle)->player.get();
}

// Runs `action` on the handle's player; `fallback` for a null handle or when
// the action throws.
template <typename Result, typename Action>
Result WithPlayer(void* handle, Result fallback, Action action) {
    VideoPlayerHelper* player = From(handle);
    if (player == nullptr) return fallback;
    try {
        return action(*player);
    } catch (const std::exception& error) {
        media::Log(std::string("Error - ") + error.what());
    } catch (...) {
        media::Log("Error - unknown failure in the video player");
    }
    return fallback;
}

int AsBool(bool value) { return value ? 1 : 0; }

// Checks that `text` is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
bool IsValidUtf8(const std::string& text) {
    size_t i = 0;
    while (i < text.size()) {
        auto byte = static_cast<unsigned char>(text[i]);
        int length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + static_cast<size_t>(length) > text.size()) return false;
        unsigned codePoint = length == 1 ? byte : byte & (0x7Fu >> length);
        for (int k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80) return false;
            codePoint = (codePoint << 6) | (next & 0x3Fu);
        }
        static constexpr unsigned kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (codePoint < kSmallest[length] || codePoint > 0x10FFFF) return false;
        if (codePoint >= 0xD800 && codePoint <= 0xDFFF) return false;
        i += static_cast<size_t>(length);
    }
    return true;
}

}  // namespace

extern "C" {

void* videoHelperCreate(void) {
    try {
        return new Handle{VideoPlayerHelper::Create()};
    } catch (const std::exception& error) {
        media::Log(std::string("Error - ") + error.what());
        return nullptr;
    }
}

int videoHelperDestroy(void* handle) {
    if (handle == nullptr) return 0;
    WithPlayer(handle, 0, [](VideoPlayerHelper& p) {
        p.deinit();
        return 1;
    });
    delete static_cast<Handle*>(handle);
    return 1;
}

int videoHelperLoad(void* handle, const char* path, int mediaType, int playImmediately, float startPosition) {
    return WithPlayer(handle, 0, [&](VideoPlayerHelper& p) {
        if (path == nullptr) return 0;
        std::string text(path);
        if (!IsValidUtf8(text)) return 0;
        return AsBool(p.load(text, mediaType, playImmediately != 0, startPosition));
    });
}

int videoHelperUnload(void* handle) {
    return WithPlayer(handle, 0, [](VideoPlayerHelper& p) { return AsBool(p.unload()); });
}

int videoHelperIsPlayableOnTexture(void* handle) {
    return WithPlayer(handle, 0, [](VideoPlayerHelper& p) { return AsBool(p.isPlayableOnTexture()); });
}

int videoHelperIsPlayableFullscreen(void* handle) {
    return WithPlayer(handle, 0, [](VideoPlayerHelper& p) { return AsBool(p.isPlayableFullscreen()); });
}

int videoHelperSetVideoTextureID(void* handle, int textureID) {
    return WithPlayer(handle, 0, [&](VideoPlayerHelper& p) { return AsBool(p.setVideoTextureID(textureID)); });
}

int videoHelperGetStatus(void* handle) {
    return WithPlayer(handle, native::MediaState::NotReady, [](VideoPlayerHelper& p) { return p.getStatus(); });
}

int videoHelperGetVideoWidth(void* handle) {
    return WithPlayer(handle, 0, [](VideoPlayerHelper& p) { return p.getVideoWidth(); });
}

int videoHelperGetVideoHeight(void* handle) {
    return WithPlayer(handle, 0, [](VideoPlayerHelper& p) { return p.getVideoHeight(); });
}

float videoHelperGetLength(void* handle) {
    return WithPlayer(handle, 0.0f, [](VideoPlayerHelper& p) { return p.getLength(); });
}

int videoHelperPlay(void* handle, int fullScreen, float position) {
    return WithPlayer(handle, 0, [&](VideoPlayerHelper& p) { return AsBool(p.play(fullScreen != 0, position)); });
}

int videoHelperPause(void* handle) {
    return WithPlayer(handle, 0, [](VideoPlayerHelper& p) { return AsBool(p.pause()); });
}

int videoHelperStop(void* handle) {
    return WithPlayer(handle, 0, [](VideoPlayerHelper& p) { return AsBool(p.stop()); });
}

int videoHelperUpdateVideoData(void* handle) {
    return WithPlayer(handle, native::MediaState::NotReady, [](VideoPlayerHelper& p) { return p.updateVideoData(); });
}

int videoHelperSeekTo(void* handle, float position) {
    return WithPlayer(handle, 0, [&](VideoPlayerHelper& p) { return AsBool(p.seekTo(position)); });
}

float videoHelperGetCurrentPosition(void* handle) {
    return WithPlayer(handle, 0.0f, [](VideoPlayerHelper& p) { return p.getCurrentPosition(); });
}

int videoHelperSetVolume(void* handle, float volume) {
    return WithPlayer(handle, 0, [&](VideoPlayerHelper& p) { return AsBool(p.setVolume(volume)); });
}

int videoHelperReservedQuery(void* /*handle*/) {
    return 0;
}

void videoHelperOnPause(void* handle) {
    WithPlayer(handle, 0, [](VideoPlayerHelper& p) {
        p.onPause();
        return 0;
    });
}

}  // extern "C"

namespace native {

// The player behind a handle, for in-process hosts that show progress
// (vpplay, benchmarks); none for a null handle.
VideoPlayerHelper* PlayerOfHandle(void* handle) { return From(handle); }

}  // namespace native
