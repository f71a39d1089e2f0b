#include "scripts/video/VideoSurface.h"

#include <cmath>

#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/GL.h"
#include "platform/engine/Material.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/kit/KitBehaviour.h"

namespace scripts {

struct VideoSurfaceFields {
    static void Describe(engine::TypeBuilder<VideoSurface>& t) {
        t.Field("videoPath", &VideoSurface::videoPath);
        t.Field("playIcon", &VideoSurface::playIcon);
        t.Field("busyIcon", &VideoSurface::busyIcon);
        t.Field("errorIcon", &VideoSurface::errorIcon);
        t.Field("autoPlay", &VideoSurface::autoPlay);
        t.Field("keyframe", &VideoSurface::keyframe, engine::FieldOptions().Saved().HideInInspector());
    }
};

namespace {

const engine::Registrar<VideoSurface> kRegistrar("VideoSurface", VideoSurfaceFields::Describe);

void LogInfo(const std::string& line) { engine::Debug::Log(0, line); }

bool ShowsVideoTexture(MediaState s) { return s == MediaState::Paused || s == MediaState::PlayingOnTexture; }

// Relies on the enum's numbering: 0 to 4 run from EndReached to Ready. NotReady (5), Failed (6),
// PlayingFullscreen (7) and unknown numbers do not count as loaded.
bool IsLoaded(MediaState s) { return static_cast<int>(s) >= 0 && static_cast<int>(s) <= 4; }

}  // namespace

// --- messages -----------------------------------------------------------------

void VideoSurface::Start() {
    auto iconTransform = transform()->Find(kIconName);
    icon = iconTransform ? iconTransform->gameObject() : engine::Ref<engine::GameObject>();
    player.SetFilename(videoPath);
    const engine::Vector3 scale = transform()->localScale();
    // Taking the absolute value first makes x negative whatever sign the scene gave it: 0.1 and
    // -0.1 both end as -0.1.
    transform()->set_localScale({-std::fabs(scale.x), scale.y, scale.z});
    if (!icon) {
        // Without its icon the plane cannot show what happens; it stays off.
        Fail("VideoSurface \"" + name() + "\" has no child named \"" + kIconName + "\"; the plane stays off");
        return;
    }
    if (videoPath.empty()) {
        Fail("VideoSurface \"" + name() + "\" has no video path");
    } else {
        HandleStateChange(MediaState::NotReady);
        state = MediaState::NotReady;
    }
    // Also reached with an empty path, so that the error icon gets its proportions too.
    ScaleIcon();
}

void VideoSurface::Update() {
    // Fail disables the component as well, but this test keeps a failed plane idle even if
    // something enables it again.
    if (appPaused || failed) return;
    if (!initialized) {
        InitialisationStep();
    } else if (textureReady) {
        RunningStep();
    } else {
        TextureReadyStep();
    }
}

void VideoSurface::OnApplicationPause(bool paused) {
    appPaused = paused;
    // Resuming needs no work here: the pause cleared initialized, so the next Update begins again
    // with InitialisationStep.
    if (!paused || !initialized || failed) return;
    player.OnPause();
    // A player that is still loading knows no position (it answers below 0);
    // the one recorded at an earlier pause is then kept.
    const float position = player.GetCurrentPosition();
    if (position >= 0.0f) seekPosition = position;
    // The position must be read before this call. Without a handle the player answers 0, which
    // would pass the test above and overwrite the recorded position.
    player.Deinit();
    initialized = false;
    textureReady = false;
    HandleStateChange(MediaState::NotReady);
    state = MediaState::NotReady;
}

void VideoSurface::OnDestroy() {
    player.Deinit();
    // The texture goes only after the native player that wrote into it.
    DestroyVideoTexture();
}

// --- the three steps of Update --------------------------------------------------

void VideoSurface::InitialisationStep() {
    if (!player.Init()) {
        Fail("VideoSurface \"" + name() + "\" could not create a native video player");
        return;
    }
    CreateVideoTexture();
    // Loads without playing and from 0; a position kept from a pause is applied later by
    // HandOverTexture, once the video is loaded.
    if (!player.Load(videoPath, mediaType, false, 0.0f)) {
        Fail(LoadFailureLine());
        return;
    }
    // Set only after a successful load, since OnApplicationPause takes it as the sign that there
    // is a player to shut down.
    initialized = true;
    SyncIconVisibility();
}

void VideoSurface::RunningStep() {
    // UpdateVideoData uploads a frame and returns the state in one call; a plane that cannot play
    // on its texture only asks for the state.
    const MediaState s = playOnTexture ? player.UpdateVideoData() : player.GetStatus();
    // The native side drew into GL behind the engine's back.
    if (s == MediaState::PlayingOnTexture || s == MediaState::PlayingFullscreen) engine::GL::InvalidateState();
    // Acting only on a change keeps the portrait coroutine and the material updates from being
    // started again each frame.
    if (s != state) {
        HandleStateChange(s);
        state = s;
    }
    SyncIconVisibility();
}

void VideoSurface::TextureReadyStep() {
    const MediaState s = player.GetStatus();
    // A load that was accepted can still fail afterwards, so the status is checked for failure
    // here as well.
    if (s == MediaState::Failed) {
        Fail(LoadFailureLine());
        SyncIconVisibility();
        return;
    }
    // Not loaded yet: textureReady stays false, and the next frame asks again.
    if (!IsLoaded(s)) {
        SyncIconVisibility();
        return;
    }
    playOnTexture = player.IsPlayableOnTexture();
    if (playOnTexture) {
        // The running step of the next frame sees the new state and handles it.
        HandOverTexture();
    } else {
        const MediaState now = player.GetStatus();
        HandleStateChange(now);
        state = now;
    }
    // Has to follow HandOverTexture, which may change the plane's scale from which the icon's size
    // is worked out.
    ScaleIcon();
    textureReady = true;
    SyncIconVisibility();
}

void VideoSurface::HandOverTexture() {
    player.SetVideoTextureID(static_cast<int>(videoTexture->GetNativeTextureID()));
    const int w = player.GetVideoWidth();
    const int h = player.GetVideoHeight();
    // Without a usable size the plane keeps its proportions, and w never divides as 0. A 1280 x
    // 720 video gives z = 0.1 * 720 / 1280 = 0.05625 beside x = -0.1, whose sign keeps the
    // mirroring set in Start.
    if (w >= 1 && h >= 1) {
        transform()->set_localScale({-0.1f, 0.1f, 0.1f * static_cast<float>(h) / static_cast<float>(w)});
    }
    // Stays 0 until a pause records a later position, so a first run makes no seek.
    if (seekPosition > 0.0f) player.SeekTo(seekPosition);
}

// The common end of every failing step. Because failed also makes OnApplicationPause return early,
// a native player that already exists is kept until OnDestroy.
void VideoSurface::Fail(const std::string& line) {
    LogInfo(line);
    failed = true;
    HandleStateChange(MediaState::Failed);
    state = MediaState::Failed;
    set_enabled(false);
}

std::string VideoSurface::LoadFailureLine() const {
    return "VideoSurface could not load video \"" + videoPath + "\" of type " + ToString(mediaType);
}

// --- state changes ---------------------------------------------------------------

void VideoSurface::HandleStateChange(MediaState next) {
    ShowOnPlane(next);
    ShowIconFor(next);
    SwitchKitForFullscreen(next);
}

// Shows the video texture while playing on it or paused, and the keyframe otherwise. Without a
// keyframe the plane keeps the picture it had.
void VideoSurface::ShowOnPlane(MediaState next) {
    auto material = GetComponent<engine::Renderer>()->material();
    if (ShowsVideoTexture(next)) {
        material->set_mainTexture(videoTexture);
        material->set_mainTextureScale({1, 1});
    } else if (keyframe) {
        material->set_mainTexture(keyframe);
        // The keyframe is sampled in the opposite y direction to the video texture, so picture and
        // scale have to be switched together.
        material->set_mainTextureScale({1, -1});
    }
}

// Chooses the picture and notes in iconVisible whether the icon should be seen; the renderer
// itself is switched by SyncIconVisibility.
void VideoSurface::ShowIconFor(MediaState next) {
    engine::Ref<engine::Texture> picture;
    switch (next) {
        case MediaState::EndReached:
        case MediaState::Paused:
        case MediaState::Stopped:
        case MediaState::Ready: picture = playIcon; break;
        case MediaState::NotReady:
        case MediaState::PlayingFullscreen: picture = busyIcon; break;
        case MediaState::Failed: picture = errorIcon; break;
        default:
            iconVisible = false;  // playing on the texture, or a value without an icon
            return;
    }
    iconVisible = true;
    if (auto renderer = IconRenderer()) renderer->material()->set_mainTexture(picture);
}

// The kit's camera view would fight the full-screen movie for the screen.
void VideoSurface::SwitchKitForFullscreen(MediaState next) {
    auto kitBehaviour = engine::Object::FindObjectOfType<kit::KitBehaviour>();
    if (next == MediaState::PlayingFullscreen) {
        if (kitBehaviour) kitBehaviour->set_enabled(false);
    } else if (state == MediaState::PlayingFullscreen) {
        if (kitBehaviour) kitBehaviour->set_enabled(true);
        StartCoroutine(RestorePortrait());
    }
}

// Changes the picture but neither iconVisible nor state, so the next ShowIconFor that picks a
// picture replaces it.
void VideoSurface::ShowBusyIcon() {
    if (auto renderer = IconRenderer()) renderer->material()->set_mainTexture(busyIcon);
}

void VideoSurface::OnFullscreenPlayRefused() {
    // Picks the icon for the recorded state again, which undoes a picture set by ShowBusyIcon.
    ShowIconFor(state);
    SyncIconVisibility();
    // A playback still on full screen keeps the screen free to rotate; its
    // own end turns the screen back to portrait.
    if (state != MediaState::PlayingFullscreen) StartCoroutine(RestorePortrait());
}

void VideoSurface::OnEngineMovieEnded() {
    ShowIconFor(state);
    SyncIconVisibility();
    // The player was rewound for the movie: a paused plane's texture still
    // holds the frame it was paused at, where the player no longer stands.
    // Like the native end, which reports Ready, it shows the still picture.
    ShowOnPlane(state == MediaState::Paused ? MediaState::Ready : state);
    StartCoroutine(RestorePortrait());
}

// --- plane, icon and texture --------------------------------------------------------

void VideoSurface::CreateVideoTexture() {
    // A reload after an app pause keeps the texture: it still holds the
    // picture the plane showed before the pause, which a plane without a
    // keyframe goes on showing, and the new native player writes into it.
    if (videoTexture) return;
    videoTexture = engine::Texture2D::Create(0, 0, engine::TextureFormat::RGB565, false);
    videoTexture->set_filterMode(engine::FilterMode::Bilinear);
    videoTexture->set_wrapMode(engine::TextureWrapMode::Clamp);
}

// No material is left showing a destroyed texture (the engine would draw
// it blank): those that show the video show the keyframe instead, or none.
void VideoSurface::DestroyVideoTexture() {
    if (!videoTexture) return;
    for (const auto& material : engine::Object::FindObjectsOfType<engine::Material>())
        if (material->mainTexture() == videoTexture) material->set_mainTexture(keyframe);
    engine::Object::Destroy(videoTexture);
}

// The icon gets equal x and z sizes relative to the target, half the
// plane's smaller side; its negative x cancels the plane's mirroring.
void VideoSurface::ScaleIcon() {
    if (!icon) return;
    const engine::Vector3 scale = transform()->localScale();
    const float sx = std::fabs(scale.x);
    const float sz = std::fabs(scale.z);
    // A plane flat to nothing on both sides gets the square icon, not 0 / 0.
    const float zShare = sz > 0.0f ? sx / sz : 1.0f;
    // The icon is a child, so its scale is multiplied by the plane's. For a plane of 0.1 by
    // 0.05625, x is -0.5 * 0.5625 = -0.28125 and z is 0.5; both come out at 0.028125, half the
    // smaller side. The second branch needs sx > sz, so sx cannot be 0 there.
    const engine::Vector3 iconScale =
        sx <= sz ? engine::Vector3{-0.5f, 1.0f, 0.5f * zShare} : engine::Vector3{-0.5f * sz / sx, 1.0f, 0.5f};
    icon->transform()->set_localScale(iconScale);
}

void VideoSurface::SyncIconVisibility() {
    auto iconRenderer = IconRenderer();
    if (!iconRenderer) return;
    // While the plane's own renderer is off, the icon is left as it is, so this method does not
    // make it appear over a hidden plane.
    if (GetComponent<engine::Renderer>()->enabled() && iconRenderer->enabled() != iconVisible) {
        iconRenderer->set_enabled(iconVisible);
    }
}

// Empty when the icon child is missing, which lets Fail run from Start in that very case; callers
// test the result.
engine::Ref<engine::Renderer> VideoSurface::IconRenderer() const {
    return icon ? icon->GetComponent<engine::Renderer>() : engine::Ref<engine::Renderer>();
}

std::shared_ptr<VideoSurface::PortraitRestoreRoutine> VideoSurface::RestorePortrait() {
    // Each request gets a new routine, because a finished one stays at -1 and Reset throws.
    return std::make_shared<PortraitRestoreRoutine>();
}

// --- PortraitRestoreRoutine ------------------------------------------------------------

bool VideoSurface::PortraitRestoreRoutine::MoveNext() {
    using engine::Screen;
    using engine::ScreenOrientation;
    // This state is the routine's own step number, not a MediaState. Each call runs up to the next
    // wait: 0 sets the rotation rules, 1 follows the end of the frame, 2 follows one more second,
    // and -1 falls to the default and reports the end.
    switch (state) {
        case 0:
            Screen::set_autorotateToPortrait(true);
            Screen::set_autorotateToLandscapeLeft(false);
            Screen::set_autorotateToLandscapeRight(false);
            Screen::set_autorotateToPortraitUpsideDown(false);
            // Assigning Portrait when it is already set would leave the value unchanged. The
            // detour through LandscapeLeft and the two waits make the assignment in step 2 a real
            // change; from another orientation, one call is enough.
            if (Screen::orientation() == ScreenOrientation::Portrait) {
                Screen::set_orientation(ScreenOrientation::LandscapeLeft);
                current = std::make_shared<engine::WaitForEndOfFrame>();
                state = 1;
                return true;
            }
            Screen::set_orientation(ScreenOrientation::Portrait);
            state = -1;
            return false;
        case 1:
            current = std::make_shared<engine::WaitForSeconds>(1.0f);
            state = 2;
            return true;
        case 2:
            Screen::set_orientation(ScreenOrientation::Portrait);
            state = -1;
            return false;
        default:
            return false;
    }
}

void VideoSurface::PortraitRestoreRoutine::Reset() { throw engine::NotSupportedException(); }

}  // namespace scripts
