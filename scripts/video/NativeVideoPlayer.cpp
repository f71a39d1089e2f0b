#include "scripts/video/NativeVideoPlayer.h"

#include <algorithm>
#include <cctype>

#include "native/video_player/VideoPlayerHelper.h"
#include "platform/engine/Application.h"
#include "platform/engine/Handheld.h"
#include "platform/engine/LocalFiles.h"
#include "platform/media/ResourceFolder.h"
#include "platform/media/Url.h"

namespace scripts {

namespace {

// SetFilename and IsAcceptableName must agree on this mark: a name without it gets the folder
// prefix and the test for "..", a name with it gets neither.
constexpr const char* kUrlMark = "://";

int AsFlag(bool value) { return value ? 1 : 0; }
bool AsBool(int value) { return value != 0; }

// Compares whole segments between slashes, so "a/../b" is caught while "a..b/c" passes.
bool HasParentSegment(const std::string& name) {
    std::size_t begin = 0;
    // begin may equal size(): for "a/" the last pass compares an empty segment at position 2,
    // which std::string::compare permits, and begin = 3 then ends the loop.
    while (begin <= name.size()) {
        std::size_t end = name.find('/', begin);
        if (end == std::string::npos) end = name.size();
        if (name.compare(begin, end - begin, "..") == 0) return true;
        begin = end + 1;
    }
    return false;
}

bool IsFileUrl(const std::string& name) {
    std::string scheme = name.substr(0, name.find(':'));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    return scheme == "file";
}

// The absolute path a file URL names, as the native side takes it; empty
// for a URL that names none.
std::string PathOfFileUrl(const std::string& name) {
    const auto url = media::Url::FromString(name);
    if (!url || !url->IsFileUrl() || url->FilePath().empty() || url->FilePath()[0] != '/') return "";
    return url->FilePath();
}

std::string ResolvedProblem(const std::string& file) {
    const auto real = engine::RealPathInside(media::ResourceFolder(), file);
    if (!real.error.empty()) return "cannot be resolved (" + real.error + ")";
    return real.insideFolder ? "" : "leaves the resource folder";
}

}  // namespace

std::string NativeVideoPlayer::NameProblem(const std::string& name) {
    if (name.find('\0') != std::string::npos) return "holds a NUL character";
    if (name.find(kUrlMark) == std::string::npos) {
        if (HasParentSegment(name)) return "has a \"..\" segment";
        return ResolvedProblem(LocalFileOf(name));
    }
    if (!IsFileUrl(name)) return "";
    if (PathOfFileUrl(name).empty()) return "is a file URL without an absolute path (file:///...)";
    return ResolvedProblem(PathOfFileUrl(name));
}

bool NativeVideoPlayer::IsAcceptableName(const std::string& name) { return NameProblem(name).empty(); }

std::string NativeVideoPlayer::LocalFileOf(const std::string& name) {
    if (name.find(kUrlMark) == std::string::npos)
        return media::AppendPathComponent(media::ResourceFolder(), kVideoFolderPrefix + name);
    return IsFileUrl(name) ? PathOfFileUrl(name) : "";
}

NativeVideoPlayer::~NativeVideoPlayer() {
    // Deinit leaves the handle null, so a player it has already destroyed is not destroyed again
    // here.
    if (handle_ != nullptr) videoHelperDestroy(handle_);
}

// Only records the names; nothing is checked or loaded. "clip.mp4" gives filePath_
// "Videos/clip.mp4" and givenPath_ "clip.mp4", while a URL is stored unchanged in both.
void NativeVideoPlayer::SetFilename(const std::string& name) {
    if (name.find(kUrlMark) != std::string::npos) {
        filePath_ = name;
    } else {
        filePath_ = kVideoFolderPrefix + name;
    }
    givenPath_ = name;
}

bool NativeVideoPlayer::Init() { return NativeInit(); }
bool NativeVideoPlayer::Deinit() { return NativeDeinit(); }

bool NativeVideoPlayer::Load(const std::string& name, VideoType mediaType, bool playImmediately,
                             float startPosition) {
    // The names are stored even when the next line refuses them, which is why PlayWithEngineMovie
    // checks givenPath_ again. It also means that filePath_ has a value when it is dereferenced
    // below.
    SetFilename(name);
    if (!IsAcceptableName(name)) return false;
    return NativeLoad(*filePath_, mediaType, playImmediately, startPosition);
}

bool NativeVideoPlayer::Unload() { return NativeUnload(); }
bool NativeVideoPlayer::IsPlayableOnTexture() { return NativeIsPlayableOnTexture(); }
bool NativeVideoPlayer::IsPlayableFullscreen() { return NativeIsPlayableFullscreen(); }
bool NativeVideoPlayer::SetVideoTextureID(int textureName) { return NativeSetVideoTextureID(textureName); }
MediaState NativeVideoPlayer::GetStatus() { return NativeGetStatus(); }
int NativeVideoPlayer::GetVideoWidth() { return NativeGetVideoWidth(); }
int NativeVideoPlayer::GetVideoHeight() { return NativeGetVideoHeight(); }
float NativeVideoPlayer::GetLength() { return NativeGetLength(); }

bool NativeVideoPlayer::Play(bool fullScreen, float startPosition) {
    // Full-screen playback opens the file by its name again: the name is
    // checked again, since the file may have been replaced by a link.
    if (fullScreen && givenPath_ && !IsAcceptableName(*givenPath_)) return false;
    if (fullScreen && PlaysFullscreenWithEngineMovie()) return PlayWithEngineMovie();
    return NativePlay(fullScreen, startPosition);
}

bool NativeVideoPlayer::PlaysFullscreenWithEngineMovie() {
    return engine::Application::platform() == engine::RuntimePlatform::Android;
}

// The Android road: the engine's own movie player shows the video; the
// native player is not involved and the start position is not used.
bool NativeVideoPlayer::PlayWithEngineMovie() {
    if (!filePath_) return false;
    engine::Handheld::PlayFullScreenMovie(*givenPath_, engine::Color::black(),
                                          engine::FullScreenMovieControlMode::Full,
                                          engine::FullScreenMovieScalingMode::AspectFit);
    return true;
}

bool NativeVideoPlayer::Pause() { return NativePause(); }
bool NativeVideoPlayer::Stop() { return NativeStop(); }
MediaState NativeVideoPlayer::UpdateVideoData() { return NativeUpdateVideoData(); }
bool NativeVideoPlayer::SeekTo(float position) { return NativeSeekTo(position); }
float NativeVideoPlayer::GetCurrentPosition() { return NativeGetCurrentPosition(); }
bool NativeVideoPlayer::SetVolume(float volume) { return NativeSetVolume(volume); }
int NativeVideoPlayer::ReservedQuery() { return NativeReservedQuery(); }
void NativeVideoPlayer::OnPause() { NativeOnPause(); }

// --- the native layer: the stored handle, the entry function, the conversion ---

bool NativeVideoPlayer::NativeInit() {
    // The new handle replaces the old one without destroying it, so Deinit has to come before a
    // second Init; VideoSurface keeps this order when the app pauses.
    handle_ = videoHelperCreate();
    return handle_ != nullptr;
}

bool NativeVideoPlayer::NativeDeinit() {
    const bool result = AsBool(videoHelperDestroy(handle_));
    // Cleared whatever the native side answered, so that no later call or the destructor uses the
    // destroyed player.
    handle_ = nullptr;
    return result;
}

bool NativeVideoPlayer::NativeLoad(const std::string& path, VideoType mediaType, bool playImmediately,
                                   float startPosition) {
    // The native side reads the path only during the call.
    return AsBool(videoHelperLoad(handle_, path.c_str(), static_cast<int>(mediaType), AsFlag(playImmediately),
                                  startPosition));
}

bool NativeVideoPlayer::NativeUnload() { return AsBool(videoHelperUnload(handle_)); }
bool NativeVideoPlayer::NativeIsPlayableOnTexture() { return AsBool(videoHelperIsPlayableOnTexture(handle_)); }
bool NativeVideoPlayer::NativeIsPlayableFullscreen() { return AsBool(videoHelperIsPlayableFullscreen(handle_)); }

bool NativeVideoPlayer::NativeSetVideoTextureID(int textureName) {
    return AsBool(videoHelperSetVideoTextureID(handle_, textureName));
}

// MediaState has int as its fixed underlying type, so a number without a member survives the cast
// unchanged and callers must expect it.
MediaState NativeVideoPlayer::NativeGetStatus() { return static_cast<MediaState>(videoHelperGetStatus(handle_)); }
int NativeVideoPlayer::NativeGetVideoWidth() { return videoHelperGetVideoWidth(handle_); }
int NativeVideoPlayer::NativeGetVideoHeight() { return videoHelperGetVideoHeight(handle_); }
float NativeVideoPlayer::NativeGetLength() { return videoHelperGetLength(handle_); }

bool NativeVideoPlayer::NativePlay(bool fullScreen, float startPosition) {
    return AsBool(videoHelperPlay(handle_, AsFlag(fullScreen), startPosition));
}

bool NativeVideoPlayer::NativePause() { return AsBool(videoHelperPause(handle_)); }
bool NativeVideoPlayer::NativeStop() { return AsBool(videoHelperStop(handle_)); }

MediaState NativeVideoPlayer::NativeUpdateVideoData() {
    return static_cast<MediaState>(videoHelperUpdateVideoData(handle_));
}

bool NativeVideoPlayer::NativeSeekTo(float position) { return AsBool(videoHelperSeekTo(handle_, position)); }
float NativeVideoPlayer::NativeGetCurrentPosition() { return videoHelperGetCurrentPosition(handle_); }
bool NativeVideoPlayer::NativeSetVolume(float volume) { return AsBool(videoHelperSetVolume(handle_, volume)); }
int NativeVideoPlayer::NativeReservedQuery() { return videoHelperReservedQuery(handle_); }
void NativeVideoPlayer::NativeOnPause() { videoHelperOnPause(handle_); }

}  // namespace scripts
