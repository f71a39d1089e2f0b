#pragma once
// VideoSurface: the behaviour on a video plane below an image target.
//
// The plane object has its own renderer, whose material shows the video
// texture or the keyframe, and one child named kIconName whose renderer
// shows the play, busy or error icon. The surface owns one NativeVideoPlayer:
// the first frames create it, load the video and hand over the GL name of
// the plane's video texture; every later frame polls the native state and
// reacts to each change. While the video plays full screen the kit's main
// behaviour is off; afterwards it is on again and the screen goes back to
// portrait. An app pause gives the native player up; the resume builds a
// new one, hands it the same video texture and seeks back to where the
// video was.
//
// A plane that fails (no icon child, empty path, failed create, refused
// load, failed state before its texture is ready) logs one line, shows the
// error icon where it has one, disables itself and never retries.

#include <memory>
#include <string>

#include "platform/engine/Coroutine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/ScriptBehaviour.h"
#include "platform/engine/Texture2D.h"
#include "scripts/video/MediaState.h"
#include "scripts/video/NativeVideoPlayer.h"

namespace scripts {

class VideoSurface : public engine::ScriptBehaviour {
public:
    static constexpr const char* kIconName = "Icon";

    class PortraitRestoreRoutine;

    // Scene fields.
    std::string videoPath;
    engine::Ref<engine::Texture> playIcon;
    engine::Ref<engine::Texture> busyIcon;
    engine::Ref<engine::Texture> errorIcon;
    bool autoPlay = false;

    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    // The plane's player. It exists from construction; until the first
    // Update it holds no native player and answers as a null handle does.
    NativeVideoPlayer& Player() { return player; }
    // The state the plane recorded last (refreshed every frame while running).
    MediaState State() const { return state; }
    bool AutoPlay() const { return autoPlay; }
    VideoType MediaType() const { return mediaType; }
    void SetMediaType(VideoType type) { mediaType = type; }
    engine::Ref<engine::Texture> KeyframeTexture() const { return keyframe; }
    void SetKeyframeTexture(const engine::Ref<engine::Texture>& texture) { keyframe = texture; }

    // Shows the busy picture on the icon right before a full-screen start;
    // the next state change sets the icon again.
    void ShowBusyIcon();
    // A full-screen start whose play was refused: the icon goes back to the
    // recorded state's picture and the screen back to portrait (unless the
    // video still plays full screen, whose end does that).
    void OnFullscreenPlayRefused();
    // The engine's movie call has played the video full screen and returned:
    // the plane ends it as it ends a native full-screen playback, with the
    // icon of the recorded state, the still picture and the turn to portrait.
    void OnEngineMovieEnded();

    // For the trace and tests.
    bool IconVisible() const { return iconVisible; }
    engine::Ref<engine::Texture2D> VideoTexture() const { return videoTexture; }
    engine::Ref<engine::GameObject> IconObject() const { return icon; }

private:
    friend struct VideoSurfaceFields;

    void InitialisationStep();
    void RunningStep();
    void TextureReadyStep();
    void HandOverTexture();
    void Fail(const std::string& line);
    std::string LoadFailureLine() const;

    void HandleStateChange(MediaState next);
    void ShowOnPlane(MediaState next);
    void ShowIconFor(MediaState next);
    void SwitchKitForFullscreen(MediaState next);
    void CreateVideoTexture();
    void DestroyVideoTexture();
    void ScaleIcon();
    void SyncIconVisibility();
    engine::Ref<engine::Renderer> IconRenderer() const;
    std::shared_ptr<PortraitRestoreRoutine> RestorePortrait();

    NativeVideoPlayer player;
    bool initialized = false;
    bool textureReady = false;
    bool appPaused = false;
    bool failed = false;  // the failed phase: disabled for good, nothing retried
    engine::Ref<engine::Texture2D> videoTexture;
    engine::Ref<engine::Texture> keyframe;  // saved with the scene, hidden in the inspector
    VideoType mediaType = VideoType::TextureAndFullscreen;
    MediaState state = MediaState::NotReady;
    float seekPosition = 0.0f;
    bool playOnTexture = false;
    engine::Ref<engine::GameObject> icon;
    bool iconVisible = false;
};

// Turns the screen back to portrait after full-screen playback. From
// portrait it goes through landscape left for the rest of the frame and one
// second, so that the device really rotates back; from any other
// orientation it sets portrait at once.
class VideoSurface::PortraitRestoreRoutine : public engine::IEnumerator {
public:
    bool MoveNext() override;
    std::shared_ptr<engine::YieldInstruction> Current() const override { return current; }
    void Dispose() override { state = -1; }
    void Reset() override;

private:
    int state = 0;
    std::shared_ptr<engine::YieldInstruction> current;
};

}  // namespace scripts
