// The video plane over the fake entry functions: the load sequence, icon and
// material per state, the failure paths, app pause and resume.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/GL.h"
#include "platform/engine/TypeRegistry.h"
#include "scripts/video/VideoSurface.h"
#include "tests/scripts/video/VideoSceneFixture.h"

using scripts::MediaState;
using videotest::NameOf;
using videotest::Plane;

namespace {

class SurfaceTest : public videotest::FakeSceneTest {};

// Compares side by side, so a failure names the axis, and allows for float rounding in the scale
// divisions.
void ExpectScale(engine::Vector3 actual, engine::Vector3 expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.z, expected.z);
}

// The calls that set a player up, move it or give it up (not the per-frame polling).
std::vector<std::string> SetupCalls() {
    return fakeplayer::CallsNamed({"Create", "Destroy", "Load", "IsPlayableOnTexture", "SetVideoTextureID",
                                   "GetVideoWidth", "GetVideoHeight", "SeekTo", "Play", "Pause", "OnPause",
                                   "GetCurrentPosition"});
}

// Walks through a load frame by frame. The first frame creates the player and starts the load, the
// following ones poll GetStatus, the frame that sees 4 hands the texture over, and from the next
// frame on UpdateVideoData delivers the state.
TEST_F(SurfaceTest, LoadSequenceHandsOverTheTextureOnceTheNativeSideIsReady) {
    AddKit();
    Plane p = AddPlane({});
    p.surface->SetKeyframeTexture(keyframe);
    p.object->transform()->set_localScale({2, 1, 1});

    Frames(1);  // Start, then the initialisation step
    EXPECT_EQ(p.surface->State(), MediaState::NotReady);
    EXPECT_EQ(NameOf(p.IconTexture()), "busy");
    ExpectScale(p.object->transform()->localScale(), {-2, 1, 1});  // mirrored
    // The icon is a child and so is stretched with the plane. On a plane of 2 x 1 it needs x = 0.5
    // * 1 / 2 = 0.25 to appear square: 0.25 * 2 = 0.5 wide and 0.5 * 1 = 0.5 deep.
    ExpectScale(p.iconRenderer->gameObject()->transform()->localScale(), {-0.25f, 1, 0.5f});
    // A bare file name gets the Videos folder put before it. The 2 is the media type
    // TextureAndFullscreen, and the two zeros mean that the load neither starts playback nor asks
    // for a position.
    EXPECT_EQ(SetupCalls(), (std::vector<std::string>{"Create() -> 1", "Load(1, Videos/Demo.mp4, 2, 0, 0)"}));
    ASSERT_TRUE(p.surface->VideoTexture());
    EXPECT_EQ(p.surface->VideoTexture()->format(), engine::TextureFormat::RGB565);
    EXPECT_EQ(p.surface->VideoTexture()->wrapMode(), engine::TextureWrapMode::Clamp);
    EXPECT_EQ(p.surface->VideoTexture()->filterMode(), engine::FilterMode::Bilinear);

    fakeplayer::ClearCalls();
    Frames(3);  // still loading: only the state is asked
    EXPECT_EQ(fakeplayer::Calls(), (std::vector<std::string>(3, "GetStatus(1)")));

    fakeplayer::ClearCalls();
    fakeplayer::Get(1).state = 4;
    Frames(1);  // the texture-ready step
    // The order matters: whether the video can play on a texture is asked before a texture is
    // given, and the size comes last, for the scaling.
    EXPECT_EQ(fakeplayer::Calls(),
              (std::vector<std::string>{"GetStatus(1)", "IsPlayableOnTexture(1)", "SetVideoTextureID(1, 0)",
                                        "GetVideoWidth(1)", "GetVideoHeight(1)"}));
    // The depth is 0.1 * 32 / 64 = 0.05, and x keeps its mirrored sign. The plane is still twice
    // as wide as deep, so the icon's scale stays as it was.
    ExpectScale(p.object->transform()->localScale(), {-0.1f, 0.1f, 0.05f});  // 64 x 32 video
    ExpectScale(p.iconRenderer->gameObject()->transform()->localScale(), {-0.25f, 1, 0.5f});
    EXPECT_EQ(p.surface->State(), MediaState::NotReady) << "the state is handled in the next frame";

    fakeplayer::ClearCalls();
    Frames(1);  // the running step sees 4: play icon and keyframe
    // GetStatus is no longer called in this phase; the answer of UpdateVideoData is the state the
    // plane records.
    EXPECT_EQ(fakeplayer::Calls(), std::vector<std::string>{"UpdateVideoData(1)"});
    EXPECT_EQ(p.surface->State(), MediaState::Ready);
    EXPECT_EQ(NameOf(p.IconTexture()), "play");
    EXPECT_TRUE(p.iconRenderer->enabled());
    EXPECT_EQ(NameOf(p.PlaneTexture()), "keyframe");
    // The keyframe is shown with its y scale negated, whereas the video texture uses 1, as the
    // StateCase rows show.
    EXPECT_FLOAT_EQ(p.PlaneTextureScale().y, -1.0f);
    EXPECT_TRUE(p.surface->enabled());
}

TEST_F(SurfaceTest, ASquarePlaneGetsASquareIconAndASmallVideoKeepsThePlaneScale) {
    // Settings on NextPlayer apply to the player created next, so they have to be made before the
    // first frame creates it.
    fakeplayer::NextPlayer().width = 0;  // no picture size known
    Plane p = AddPlane({});
    p.object->transform()->set_localScale({3, 1, 3});
    Frames(1);
    // Both sides are 3, so neither is reduced and the icon gets 0.5 on each, with the mirrored
    // sign on x.
    ExpectScale(p.iconRenderer->gameObject()->transform()->localScale(), {-0.5f, 1, 0.5f});
    fakeplayer::Get(1).state = 4;
    Frames(1);
    // Without a width there is nothing to scale by, so the scene's 3 x 3 stays and only the
    // mirroring from the first frame shows.
    ExpectScale(p.object->transform()->localScale(), {-3, 1, 3});
}

// What a state change shows on the plane and on its icon.
struct StateCase {
    // The value the fake reports from the second running frame on.
    int state;
    std::string icon;     // the icon's picture afterwards
    bool iconVisible;
    std::string plane;    // the plane's texture with a keyframe set
    // Goes with the texture: -1 beside the keyframe, 1 beside the video.
    float planeScaleY;
};

class SurfaceStates : public SurfaceTest, public ::testing::WithParamInterface<StateCase> {};

// Starts from state 2, which none of the rows uses, so every row is a real change of state. It
// also fixes what was there before, the play icon and the keyframe, which explains the rows where
// a picture is left over.
TEST_P(SurfaceStates, IconAndMaterialFollowTheState) {
    const auto& c = GetParam();
    AddKit();
    Plane p = AddPlane({});
    p.surface->SetKeyframeTexture(keyframe);
    BringToRunning(p, 1, 2);  // stopped: play icon and keyframe
    fakeplayer::Get(1).state = c.state;
    Frames(1);
    EXPECT_EQ(static_cast<int>(p.surface->State()), c.state);
    EXPECT_EQ(NameOf(p.IconTexture()), c.icon);
    EXPECT_EQ(p.surface->IconVisible(), c.iconVisible);
    EXPECT_EQ(p.iconRenderer->enabled(), c.iconVisible);
    // The video texture is recognised by identity, since the test gives it no name of its own.
    const std::string planeTexture = p.PlaneTexture() == p.surface->VideoTexture() ? "video" : NameOf(p.PlaneTexture());
    EXPECT_EQ(planeTexture, c.plane);
    EXPECT_FLOAT_EQ(p.PlaneTextureScale().y, c.planeScaleY);
}

// Only 1 and 3 put the video on the plane. In rows 3 and 9 the icon is hidden but still holds the
// play picture that state 2 had set, so picture and visibility have to be checked separately.
INSTANTIATE_TEST_SUITE_P(States, SurfaceStates, ::testing::Values(
    StateCase{0, "play", true, "keyframe", -1},
    StateCase{1, "play", true, "video", 1},
    StateCase{3, "play", false, "video", 1},   // hidden, picture left as it was
    StateCase{4, "play", true, "keyframe", -1},
    StateCase{5, "busy", true, "keyframe", -1},
    StateCase{6, "error", true, "keyframe", -1},
    StateCase{7, "busy", true, "keyframe", -1},
    StateCase{9, "play", false, "keyframe", -1}));

// With no keyframe set, state 4 leaves the scene's own texture alone and state 3 replaces it with
// the video. State 0 then has nothing to put back, so the video texture stays and the scene's own
// one does not return.
TEST_F(SurfaceTest, WithoutAKeyframeThePlaneKeepsItsTextureOutsidePausedAndPlaying) {
    Plane p = AddPlane({});
    auto own = engine::Texture2D::Create(2, 2);
    p.renderer->material()->set_mainTexture(own);
    BringToRunning(p, 1, 4);
    EXPECT_TRUE(p.PlaneTexture() == own);
    fakeplayer::Get(1).state = 3;
    Frames(1);
    EXPECT_TRUE(p.PlaneTexture() == p.surface->VideoTexture());
    fakeplayer::Get(1).state = 0;
    Frames(1);
    EXPECT_TRUE(p.PlaneTexture() == p.surface->VideoTexture()) << "nothing to show instead";
}

TEST_F(SurfaceTest, TheIconFollowsOnlyWhileThePlaneRendererIsOn) {
    Plane p = AddPlane({});
    BringToRunning(p, 1, 4);
    // Both renderers are switched off, as when a lost target hides its content. The running plane
    // must not bring the icon back by itself; that happens in the first frame after its own
    // renderer is on again.
    p.renderer->set_enabled(false);
    p.iconRenderer->set_enabled(false);
    Frames(2);
    EXPECT_FALSE(p.iconRenderer->enabled());
    p.renderer->set_enabled(true);
    Frames(1);
    EXPECT_TRUE(p.iconRenderer->enabled());
}

// Such a video takes another path after loading: its state is recorded in the same frame that sees
// 4, not one frame later, and GetStatus goes on being polled in place of UpdateVideoData. The path
// also shows that a web address reaches the player unchanged, without the Videos folder.
TEST_F(SurfaceTest, AVideoThatDoesNotPlayOnTheTextureIsPolledAndNeverGetsTheTexture) {
    fakeplayer::NextPlayer().playableOnTexture = 0;
    Plane p = AddPlane({}, "http://host/Clip.mp4");
    Frames(1);
    fakeplayer::Get(1).state = 4;
    Frames(1);
    EXPECT_EQ(p.surface->State(), MediaState::Ready) << "handled at once";
    EXPECT_EQ(NameOf(p.IconTexture()), "play");
    fakeplayer::ClearCalls();
    Frames(2);
    EXPECT_EQ(fakeplayer::Calls(), (std::vector<std::string>{"GetStatus(1)", "GetStatus(1)"}));
    EXPECT_TRUE(fakeplayer::CallsNamed({"SetVideoTextureID"}).empty());
    EXPECT_EQ(fakeplayer::Get(1).path, "http://host/Clip.mp4");
}

TEST_F(SurfaceTest, GlStateIsInvalidatedInEveryFrameOfPlayback) {
    Plane p = AddPlane({});
    BringToRunning(p, 1, 3);
    // Counted from here, because BringToRunning has already run one playing frame. That frame is
    // why uploads reaches 5 after four more frames while the invalidation count grows by only 4.
    const int before = engine::GL::invalidateStateCount();
    Frames(4);
    EXPECT_EQ(engine::GL::invalidateStateCount() - before, 4);
    EXPECT_EQ(fakeplayer::Get(1).uploads, 5);
    // Once paused, the native side draws nothing more, so two further frames leave the count where
    // it was.
    fakeplayer::Get(1).state = 1;
    Frames(2);
    EXPECT_EQ(engine::GL::invalidateStateCount() - before, 4);
}

// The texture-ready step scales the plane to the picture (when both sides are
// at least one pixel) and then fits the icon to the plane's new shape.
struct PictureCase {
    // The scale as the scene sets it, before the first frame mirrors x.
    engine::Vector3 sceneScale;
    int width;
    int height;
    engine::Vector3 plane;  // after the texture-ready step
    // Expected after the refit, so it depends on the new shape of the plane and not on sceneScale,
    // unless the picture gave no size.
    engine::Vector3 icon;
};

class SurfacePictureSize : public SurfaceTest, public ::testing::WithParamInterface<PictureCase> {};

// The first frame mirrors the plane and fits the icon to the scene's shape. The second scales the
// plane to the picture and fits the icon again, and only this final result is compared.
TEST_P(SurfacePictureSize, ScalesPlaneAndIcon) {
    const auto& c = GetParam();
    fakeplayer::NextPlayer().width = c.width;
    fakeplayer::NextPlayer().height = c.height;
    Plane p = AddPlane({});
    p.object->transform()->set_localScale(c.sceneScale);
    Frames(1);
    fakeplayer::Get(1).state = 4;
    Frames(1);
    ExpectScale(p.object->transform()->localScale(), c.plane);
    ExpectScale(p.iconRenderer->gameObject()->transform()->localScale(), c.icon);
}

// The longer side of the plane gets the smaller icon scale. In the first row z = 0.1 * 64 / 32 =
// 0.2, so the icon's z is 0.5 * 0.1 / 0.2 = 0.25. In the row with sides 1 and 4 it is 0.5 * 1 / 4
// = 0.125. A side of 0 or less keeps the scene's scale, and an x that is negative from the start
// is not flipped back.
INSTANTIATE_TEST_SUITE_P(Sizes, SurfacePictureSize, ::testing::Values(
    PictureCase{{2, 1, 1}, 32, 64, {-0.1f, 0.1f, 0.2f}, {-0.5f, 1, 0.25f}},   // icon refitted to the new shape
    PictureCase{{1, 1, 1}, 1, 1, {-0.1f, 0.1f, 0.1f}, {-0.5f, 1, 0.5f}},      // one pixel is enough
    PictureCase{{2, 1, 1}, 64, 0, {-2, 1, 1}, {-0.25f, 1, 0.5f}},             // no height: scene scale kept
    PictureCase{{-1, 1, 4}, -5, 10, {-1, 1, 4}, {-0.5f, 1, 0.125f}},          // a plane mirrored already stays so
    PictureCase{{-3, 1, 3}, 0, 32, {-3, 1, 3}, {-0.5f, 1, 0.5f}},
    PictureCase{{0, 1, 0}, 0, 32, {0, 1, 0}, {-0.5f, 1, 0.5f}}));                // no area: a square icon, no 0 / 0

TEST_F(SurfaceTest, TheMediaTypeGoesToTheLoadAndIntoItsFailureLine) {
    fakeplayer::NextPlayer().loadAnswer = 0;
    Plane p = AddPlane({});
    // Set before the first frame, because that frame passes the type to the load: FullscreenOnly
    // arrives there as 1, while the default in the other tests arrives as 2.
    p.surface->SetMediaType(scripts::VideoType::FullscreenOnly);
    EXPECT_EQ(p.surface->MediaType(), scripts::VideoType::FullscreenOnly);
    Frames(1);
    EXPECT_EQ(fakeplayer::CallsNamed({"Load"}), std::vector<std::string>{"Load(1, Videos/Demo.mp4, 1, 0, 0)"});
    // The log line names the path as the scene wrote it, without the folder that the load call
    // received.
    EXPECT_EQ(Lines(engine::LogLevel::Info),
              std::vector<std::string>{"VideoSurface could not load video \"Demo.mp4\" of type FullscreenOnly"});
}

// While the native side is still busy (5, or 7 before the texture is ready)
// the plane only asks for the state and keeps the icon's renderer in step.
class SurfaceWaitingForTheTexture : public SurfaceTest, public ::testing::WithParamInterface<int> {};

TEST_P(SurfaceWaitingForTheTexture, OnlyKeepsTheIconInStep) {
    auto kitBehaviour = AddKit();
    Plane p = AddPlane({});
    Frames(1);
    fakeplayer::Get(1).state = GetParam();
    // Switched off by hand so that the following frames have something to correct.
    p.iconRenderer->set_enabled(false);
    fakeplayer::ClearCalls();
    Frames(2);
    EXPECT_EQ(fakeplayer::Calls(), (std::vector<std::string>(2, "GetStatus(1)")));
    EXPECT_TRUE(p.iconRenderer->enabled()) << "the busy icon is to be shown";
    EXPECT_EQ(NameOf(p.IconTexture()), "busy");
    // The native 5 or 7 is not recorded during loading. A 7 here therefore does not count as
    // full-screen playback, which is why the kit stays on.
    EXPECT_EQ(p.surface->State(), MediaState::NotReady);
    EXPECT_TRUE(kitBehaviour->enabled());
    EXPECT_TRUE(p.surface->enabled());
}

INSTANTIATE_TEST_SUITE_P(States, SurfaceWaitingForTheTexture, ::testing::Values(5, 7));

// The engine is told that GL changed behind it in every frame in which the
// native side drew: on the texture (3) or full screen (7), and only then.
struct InvalidateCase {
    int state;
    // True means one invalidation in every frame, false means none at all.
    bool invalidates;
};

class SurfaceGlState : public SurfaceTest, public ::testing::WithParamInterface<InvalidateCase> {};

TEST_P(SurfaceGlState, InvalidatedOnlyWhileTheNativeSideDraws) {
    const auto& c = GetParam();
    Plane p = AddPlane({});
    BringToRunning(p, 1, 4);
    fakeplayer::Get(1).state = c.state;
    // Read after the plane is running, so the frames of the loading phase are left out of the
    // count. Three frames in a drawing state must add exactly 3.
    const int before = engine::GL::invalidateStateCount();
    Frames(3);
    EXPECT_EQ(engine::GL::invalidateStateCount() - before, c.invalidates ? 3 : 0);
}

INSTANTIATE_TEST_SUITE_P(States, SurfaceGlState, ::testing::Values(
    InvalidateCase{0, false}, InvalidateCase{1, false}, InvalidateCase{2, false}, InvalidateCase{3, true},
    InvalidateCase{4, false}, InvalidateCase{6, false}, InvalidateCase{7, true}));

// Each failure logs one line, shows the error icon, records 6, disables the
// plane and is never retried.
struct FailureCase {
    // Used as the test's name, so it has to be unique and free of spaces.
    std::string label;
    std::string path;
    bool createFails;
    // What the fake answers to Load: 0 refuses, 1 accepts.
    int loadAnswer;
    bool failsWhileLoading;  // the native side reports 6 before the texture is ready
    // The complete text of the only Info line expected.
    std::string line;
};

class SurfaceFailures : public SurfaceTest, public ::testing::WithParamInterface<FailureCase> {};

// The fake is prepared before the first frame, in which an empty path, a failed creation or a
// refused load already ends the matter. A failure while loading needs a second frame, in which the
// plane polls and sees 6.
TEST_P(SurfaceFailures, ErrorIconAndDisabledForGood) {
    const auto& c = GetParam();
    fakeplayer::SetCreateFails(c.createFails);
    fakeplayer::NextPlayer().loadAnswer = c.loadAnswer;
    Plane p = AddPlane({}, c.path);
    Frames(1);
    if (c.failsWhileLoading) {
        fakeplayer::Get(1).state = 6;
        Frames(1);
    }
    EXPECT_EQ(p.surface->State(), MediaState::Failed);
    EXPECT_EQ(NameOf(p.IconTexture()), "error");
    EXPECT_FALSE(p.surface->enabled());
    // The whole list is compared, so a second line would fail the test just as a missing one
    // would.
    EXPECT_EQ(Lines(engine::LogLevel::Info), std::vector<std::string>{c.line});
    // The number of calls is noted after the failure and must not grow during three more frames,
    // which also rules out further polling.
    const auto calls = fakeplayer::Calls().size();
    Frames(3);
    EXPECT_EQ(fakeplayer::Calls().size(), calls) << "a failed plane is never retried";
}

// Failures before a load name the object, the others name the path and the media type. The row
// with ../Secret.mp4 keeps a load answer of 1, so its refusal does not come from the answer
// prepared for the fake.
INSTANTIATE_TEST_SUITE_P(Failures, SurfaceFailures, ::testing::Values(
    FailureCase{"EmptyPath", "", false, 1, false, "VideoSurface \"Plane\" has no video path"},
    FailureCase{"CreateFails", "Demo.mp4", true, 1, false,
                "VideoSurface \"Plane\" could not create a native video player"},
    FailureCase{"LoadRefused", "Demo.mp4", false, 0, false,
                "VideoSurface could not load video \"Demo.mp4\" of type TextureAndFullscreen"},
    FailureCase{"NameLeavesTheFolder", "../Secret.mp4", false, 1, false,
                "VideoSurface could not load video \"../Secret.mp4\" of type TextureAndFullscreen"},
    FailureCase{"FailsWhileLoading", "Demo.mp4", false, 1, true,
                "VideoSurface could not load video \"Demo.mp4\" of type TextureAndFullscreen"}),
    [](const auto& testInfo) { return testInfo.param.label; });

// The empty path is found before a player is created. The error picture is set, as the EmptyPath
// row shows, but the icon's renderer is not brought into step, so an icon the scene has switched
// off stays hidden.
TEST_F(SurfaceTest, AnEmptyPathLeavesTheIconRendererAsTheSceneSetIt) {
    Plane p = AddPlane({}, "");
    p.iconRenderer->set_enabled(false);
    Frames(2);
    EXPECT_FALSE(p.iconRenderer->enabled());
    EXPECT_EQ(fakeplayer::PlayerCount(), 0);
}

// After the texture handover a 6 arrives like any other state. The plane shows the error icon but
// stays enabled and keeps asking, so a later 4 makes it ready again. Only a 6 during loading
// switches it off.
TEST_F(SurfaceTest, FailureAfterTheTextureIsReadyIsAnOrdinaryState) {
    Plane p = AddPlane({});
    BringToRunning(p, 1, 3);
    fakeplayer::Get(1).state = 6;
    Frames(1);
    EXPECT_EQ(p.surface->State(), MediaState::Failed);
    EXPECT_EQ(NameOf(p.IconTexture()), "error");
    EXPECT_TRUE(p.surface->enabled());
    fakeplayer::Get(1).state = 4;
    Frames(1);
    EXPECT_EQ(p.surface->State(), MediaState::Ready);
}

// The last argument leaves the icon child out, so iconRenderer is empty and the test must not ask
// for its texture. The missing icon stops the plane before it creates a player, and both a tap and
// the destruction have to cope with having neither.
TEST_F(SurfaceTest, APlaneWithoutItsIconLogsOnceAndStaysOff) {
    Plane p = AddPlane({}, "Demo.mp4", false, false);
    Frames(3);
    EXPECT_FALSE(p.surface->enabled());
    EXPECT_EQ(Lines(engine::LogLevel::Info).size(), 1u);
    p.surface->ShowBusyIcon();  // what a tap would do; nothing to show it on
    engine::Object::DestroyImmediate(p.object);
    EXPECT_EQ(fakeplayer::PlayerCount(), 0);
    EXPECT_TRUE(fakeplayer::CallsNamed({"Create", "Load"}).empty());
}

TEST_F(SurfaceTest, DestroyingThePlaneDestroysItsNativePlayer) {
    Plane p = AddPlane({});
    BringToRunning(p, 1, 4);
    engine::Object::DestroyImmediate(p.object);
    // The fake keeps its record of a destroyed player, so it can still be looked up here.
    EXPECT_TRUE(fakeplayer::Get(1).destroyed);
}

// --- app pause and resume ---------------------------------------------------------

TEST_F(SurfaceTest, PauseGivesThePlayerUpAndTheResumeSeeksOnceWithoutPlaying) {
    Plane p = AddPlane({});
    BringToRunning(p, 1, 3);
    // A position other than zero, so that the pause has something to record and the resume
    // something to seek to.
    fakeplayer::Get(1).position = 12.5f;
    fakeplayer::ClearCalls();
    engine::Engine::SetApplicationPaused(true);
    // The position has to be read before Destroy, while the handle is still valid. All three calls
    // happen inside the pause, with no frame in between.
    EXPECT_EQ(SetupCalls(),
              (std::vector<std::string>{"OnPause(1)", "GetCurrentPosition(1)", "Destroy(1)"}));
    EXPECT_EQ(p.surface->State(), MediaState::NotReady);
    EXPECT_EQ(NameOf(p.IconTexture()), "busy");
    Frames(3);  // paused: nothing happens
    // The count includes destroyed players, so 1 means that no new one was made during the pause.
    EXPECT_EQ(fakeplayer::PlayerCount(), 1);

    engine::Engine::SetApplicationPaused(false);
    // The new player starts out loading, which makes the reload go through the same phases as the
    // first load.
    fakeplayer::NextPlayer().state = 5;
    Frames(1);
    fakeplayer::Get(2).state = 4;
    Frames(3);
    // The calls since the pause, in order. The seek comes after the texture handover and appears
    // once, although another frame follows it. There is no Play, even though the video was playing
    // when the app was paused.
    EXPECT_EQ(SetupCalls(),
              (std::vector<std::string>{"OnPause(1)", "GetCurrentPosition(1)", "Destroy(1)", "Create() -> 2",
                                        "Load(2, Videos/Demo.mp4, 2, 0, 0)", "IsPlayableOnTexture(2)",
                                        "SetVideoTextureID(2, 0)", "GetVideoWidth(2)", "GetVideoHeight(2)",
                                        "SeekTo(2, 12.5)"}));
    EXPECT_EQ(p.surface->State(), MediaState::Ready);
}

// The fake's position is left untouched, and zero counts as nothing to return to, so the reloaded
// video simply stands at its start.
TEST_F(SurfaceTest, APositionOfZeroCausesNoSeek) {
    Plane p = AddPlane({});
    BringToRunning(p, 1, 4);
    engine::Engine::SetApplicationPaused(true);
    engine::Engine::SetApplicationPaused(false);
    Frames(1);
    fakeplayer::Get(2).state = 4;
    Frames(2);
    EXPECT_TRUE(fakeplayer::CallsNamed({"SeekTo"}).empty());
}

TEST_F(SurfaceTest, AVideoThatDoesNotPlayOnTheTextureIsNeverSought) {
    fakeplayer::NextPlayer().playableOnTexture = 0;
    Plane p = AddPlane({});
    BringToRunning(p, 1, 4);
    // With 3 and not 0 recorded, the missing seek cannot be explained by the rule for a zero
    // position in the test above.
    fakeplayer::Get(1).position = 3.0f;
    engine::Engine::SetApplicationPaused(true);
    engine::Engine::SetApplicationPaused(false);
    Frames(1);
    fakeplayer::Get(2).state = 4;
    Frames(2);
    EXPECT_TRUE(fakeplayer::CallsNamed({"SeekTo"}).empty());
}

// The component is called directly, so the engine itself is not paused and its frames go on. The
// plane has to hold back on its own: two frames pass without a native call, and the first frame
// after the resume creates the player as a normal start would.
TEST_F(SurfaceTest, APauseBeforeTheFirstUpdateRecordsNothing) {
    Plane p = AddPlane({});
    p.surface->OnApplicationPause(true);
    Frames(2);
    EXPECT_TRUE(fakeplayer::Calls().empty());
    p.surface->OnApplicationPause(false);
    Frames(1);
    EXPECT_EQ(fakeplayer::CallsNamed({"Create"}), std::vector<std::string>{"Create() -> 1"});
}

// Three players take part. The first is paused at 7.5, the second is given up while it loads and
// answers -1, and the third must be sent to 7.5. Were the -1 recorded, the position from the first
// pause would be lost.
TEST_F(SurfaceTest, ASecondPauseBeforeTheReloadFinishedKeepsTheRecordedPosition) {
    Plane p = AddPlane({});
    BringToRunning(p, 1, 1);
    fakeplayer::Get(1).position = 7.5f;
    engine::Engine::SetApplicationPaused(true);
    engine::Engine::SetApplicationPaused(false);
    // Prepared before the next frame, which creates the second player.
    fakeplayer::NextPlayer().position = -1.0f;  // still loading: no position yet
    Frames(1);
    engine::Engine::SetApplicationPaused(true);
    engine::Engine::SetApplicationPaused(false);
    Frames(1);
    fakeplayer::Get(3).state = 4;
    Frames(2);
    EXPECT_EQ(fakeplayer::CallsNamed({"SeekTo"}), std::vector<std::string>{"SeekTo(3, 7.5)"});
}

// A plane that failed while loading is disabled, and a pause must not turn it back into one that
// is waiting to load. The error icon therefore stays, with no busy icon in its place, and the
// resume creates no player.
TEST_F(SurfaceTest, APlaneThatFailedWhileLoadingStaysFailedThroughAPause) {
    Plane p = AddPlane({});
    Frames(1);
    fakeplayer::Get(1).state = 6;
    Frames(1);
    engine::Engine::SetApplicationPaused(true);
    engine::Engine::SetApplicationPaused(false);
    Frames(2);
    EXPECT_EQ(p.surface->State(), MediaState::Failed);
    EXPECT_EQ(NameOf(p.IconTexture()), "error");
    EXPECT_EQ(fakeplayer::PlayerCount(), 1) << "no new player";
}

TEST_F(SurfaceTest, TheVideoTextureOutlivesItsPlayerAndServesTheNextOne) {
    Plane p = AddPlane({});
    BringToRunning(p, 1, 3);
    const auto first = p.surface->VideoTexture();
    engine::Engine::SetApplicationPaused(true);
    ASSERT_TRUE(fakeplayer::Get(1).destroyed);
    EXPECT_TRUE(first) << "the texture outlives the player that wrote into it";
    engine::Engine::SetApplicationPaused(false);
    Frames(1);
    fakeplayer::Get(2).state = 4;
    Frames(2);
    EXPECT_EQ(fakeplayer::CallsNamed({"SetVideoTextureID"}).size(), 2u) << "handed to the new player";
    EXPECT_TRUE(first) << "the reload keeps it";
    EXPECT_TRUE(p.surface->VideoTexture() == first);
    for (int cycle = 0; cycle < 3; ++cycle) {
        engine::Engine::SetApplicationPaused(true);
        engine::Engine::SetApplicationPaused(false);
        Frames(2);
    }
    EXPECT_EQ(engine::Object::FindObjectsOfType<engine::Texture2D>().size(), 5u)
        << "the fixture's three icons and keyframe, and one video texture";
}

// Without a keyframe the plane keeps showing the video texture outside
// states 1 and 3; that texture must still be there after the reload.
TEST_F(SurfaceTest, WithoutAKeyframeThePlaneShowsAfterAResumeWhatItShowedBefore) {
    for (const int before : {1, 3}) {
        SCOPED_TRACE("state " + std::to_string(before) + " at the pause");
        SetUp();
        Plane p = AddPlane({});
        BringToRunning(p, 1, before);
        const auto shown = p.PlaneTexture();
        ASSERT_TRUE(shown == p.surface->VideoTexture());
        engine::Engine::SetApplicationPaused(true);
        engine::Engine::SetApplicationPaused(false);
        fakeplayer::NextPlayer().state = 5;
        Frames(1);
        EXPECT_TRUE(p.PlaneTexture()) << "while the new player loads";
        fakeplayer::Get(2).state = 4;
        Frames(2);
        ASSERT_EQ(p.surface->State(), MediaState::Ready);
        EXPECT_TRUE(p.PlaneTexture()) << "not a destroyed texture";
        EXPECT_TRUE(p.PlaneTexture() == shown);
        TearDown();
    }
}

TEST_F(SurfaceTest, ARemovedSurfaceLeavesNoMaterialShowingItsDestroyedTexture) {
    Plane p = AddPlane({});
    p.surface->SetKeyframeTexture(keyframe);
    BringToRunning(p, 1, 3);
    ASSERT_TRUE(p.PlaneTexture() == p.surface->VideoTexture());
    // A copy of the plane's material elsewhere shows the same texture.
    auto other = engine::GameObject::Create("Copy")->AddComponent<engine::Renderer>();
    other->material()->set_mainTexture(p.surface->VideoTexture());
    const auto video = p.surface->VideoTexture();
    engine::Object::DestroyImmediate(p.surface);
    Frames(1);
    EXPECT_FALSE(video) << "the texture went with its surface";
    EXPECT_EQ(NameOf(p.PlaneTexture()), "keyframe");
    EXPECT_EQ(NameOf(other->material()->mainTexture()), "keyframe");
}

// --- scene fields -------------------------------------------------------------------

TEST(VideoSceneFields, ThePlaneAndTheHandlerDeclareWhatAScenePlaces) {
    const auto& registry = engine::TypeRegistry::Instance();
    const engine::TypeInfo* surface = registry.Find("VideoSurface");
    ASSERT_NE(surface, nullptr);
    struct Expected {
        std::string name;
        engine::FieldKind kind;
        bool isPublic;
        bool hidden;
    };
    // The order counts, because the fields are compared by position. The keyframe is neither
    // public nor shown in the inspector but must still be saved, since it is set through
    // SetKeyframeTexture and has to come back with the scene.
    const std::vector<Expected> expected{
        {"videoPath", engine::FieldKind::String, true, false},
        {"playIcon", engine::FieldKind::Resource, true, false},
        {"busyIcon", engine::FieldKind::Resource, true, false},
        {"errorIcon", engine::FieldKind::Resource, true, false},
        {"autoPlay", engine::FieldKind::Bool, true, false},
        {"keyframe", engine::FieldKind::Resource, false, true}};
    const auto fields = registry.FieldsOf(*surface);
    // An ASSERT, so that the loop never reads past the end when a field is missing.
    ASSERT_EQ(fields.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(fields[i]->name, expected[i].name);
        EXPECT_EQ(fields[i]->kind, expected[i].kind) << expected[i].name;
        EXPECT_EQ(fields[i]->isPublic, expected[i].isPublic) << expected[i].name;
        EXPECT_EQ(fields[i]->hideInInspector, expected[i].hidden) << expected[i].name;
        EXPECT_TRUE(fields[i]->serialized()) << expected[i].name << " is saved with the scene";
    }
    const engine::TypeInfo* handler = registry.Find("VideoTargetEventHandler");
    ASSERT_NE(handler, nullptr);
    // The handler takes nothing from the scene file; a field added to it would have to be listed
    // here.
    EXPECT_TRUE(registry.FieldsOf(*handler).empty());
}

}  // namespace
