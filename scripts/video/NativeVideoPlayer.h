#pragma once
// NativeVideoPlayer: the scripts' hold on one native video player.
//
// Every operation but SetFilename forwards to one entry function of the
// native player with the stored handle. On a wrapper without a handle (never
// initialised, or after Deinit) the operations answer as the entry functions
// do for a null handle: false, state NotReady, 0 for sizes and positions.
//
// Names without "://" are files below the app's video folder and get the
// folder prefix; names with "://" are URLs and pass unchanged. Load and a
// full-screen Play refuse (without a native call) a name holding a NUL
// character, which the native side would read cut short, and a name whose
// file leaves the resource folder: a local name with a ".." segment, and a
// local name or a file URL whose real path (links followed) lies outside
// the folder. Other URLs are not looked at.
//
// Main thread only. The owner calls Deinit; a wrapper dropped while it still
// holds a native player (a scene torn down without its OnDestroy messages)
// destroys it, so that none is left behind.

#include <optional>
#include <string>

#include "scripts/video/MediaState.h"

namespace scripts {

class NativeVideoPlayer {
public:
    // The app's video folder, relative to its resource folder.
    static constexpr const char* kVideoFolderPrefix = "Videos/";

    NativeVideoPlayer() = default;
    ~NativeVideoPlayer();
    NativeVideoPlayer(const NativeVideoPlayer&) = delete;
    NativeVideoPlayer& operator=(const NativeVideoPlayer&) = delete;

    void SetFilename(const std::string& name);
    // Makes a native player; true when the native side gave a handle.
    bool Init();
    // Destroys the native player; the handle is none afterwards whatever
    // the answer. The names stay, so Init and Load may follow again.
    bool Deinit();
    bool Load(const std::string& name, VideoType mediaType, bool playImmediately, float startPosition);
    bool Unload();
    bool IsPlayableOnTexture();
    bool IsPlayableFullscreen();
    bool SetVideoTextureID(int textureName);
    MediaState GetStatus();
    int GetVideoWidth();
    int GetVideoHeight();
    float GetLength();
    bool Play(bool fullScreen, float startPosition);
    // True where a full-screen Play shows the video with the engine's own
    // movie call (Android), which has ended by the time Play returns.
    static bool PlaysFullscreenWithEngineMovie();
    bool Pause();
    bool Stop();
    // Uploads the newest frame into the handed-over texture; the state.
    MediaState UpdateVideoData();
    bool SeekTo(float position);
    float GetCurrentPosition();
    bool SetVolume(float volume);
    int ReservedQuery();
    // Tells the native side that the app is pausing (it leaves full screen).
    void OnPause();

    // The path the native load receives, none before the first name.
    const std::optional<std::string>& filePath() const { return filePath_; }
    // The name as it was given, none before the first name.
    const std::optional<std::string>& givenPath() const { return givenPath_; }
    bool hasHandle() const { return handle_ != nullptr; }

    // False for a name that must not reach the native side (see above).
    static bool IsAcceptableName(const std::string& name);
    // Why a name must not reach the native side ("leaves the resource
    // folder"); empty when it may.
    static std::string NameProblem(const std::string& name);
    // The local file a name stands for: the file of a plain name in the
    // video folder, the path of a file URL; empty for any other URL.
    static std::string LocalFileOf(const std::string& name);

private:
    bool NativeInit();
    bool NativeDeinit();
    bool NativeLoad(const std::string& path, VideoType mediaType, bool playImmediately, float startPosition);
    bool NativeUnload();
    bool NativeIsPlayableOnTexture();
    bool NativeIsPlayableFullscreen();
    bool NativeSetVideoTextureID(int textureName);
    MediaState NativeGetStatus();
    int NativeGetVideoWidth();
    int NativeGetVideoHeight();
    float NativeGetLength();
    bool NativePlay(bool fullScreen, float startPosition);
    bool NativePause();
    bool NativeStop();
    MediaState NativeUpdateVideoData();
    bool NativeSeekTo(float position);
    float NativeGetCurrentPosition();
    bool NativeSetVolume(float volume);
    int NativeReservedQuery();
    void NativeOnPause();

    bool PlayWithEngineMovie();

    std::optional<std::string> filePath_;
    std::optional<std::string> givenPath_;
    void* handle_ = nullptr;
};

}  // namespace scripts
