// The video scripts on the real native player with generated clips: the
// wrapper's null-handle answers, a plane that loads and plays on its
// texture, the autoplay and loss pause of a target, failed media, and an
// app pause with its seek back.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <GLES2/gl2.h>

#include "native/video_player/VideoPlayerHelper.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/gl/EglContext.h"
#include "platform/media/MainQueue.h"
#include "platform/media/ResourceFolder.h"
#include "scripts/video/NativeVideoPlayer.h"
#include "tests/native/PlayerTestSupport.h"
#include "tests/scripts/video/VideoSceneFixture.h"

using namespace std::chrono_literals;
using scripts::MediaState;
using scripts::NativeVideoPlayer;
using videotest::NameOf;
using videotest::Plane;

namespace {

// The null-handle answers come from the real entry functions.
struct NullCase {
    // It doubles as the test's name suffix, so each row needs a distinct one made of letters,
    // digits or underscores.
    std::string operation;
    // Every answer is turned into a float, so that one table can hold operations that return a
    // state, a bool, a count or a time.
    std::function<float(NativeVideoPlayer&)> call;
    float expected;
};

class NullHandle : public ::testing::TestWithParam<NullCase> {};

// Each operation is tried on both ways to have no handle: a wrapper that was never initialised,
// and one whose handle was given up. The second shows that Deinit leaves the wrapper in the same
// condition as a new one, so a call that comes late gets an answer and no stale handle is used.
TEST_P(NullHandle, AnswersAsTheEntryFunctionsDo) {
    const auto& c = GetParam();
    NativeVideoPlayer fresh;
    EXPECT_FLOAT_EQ(c.call(fresh), c.expected) << c.operation << " on a new wrapper";
    NativeVideoPlayer released;
    ASSERT_TRUE(released.Init());
    released.Deinit();
    EXPECT_FLOAT_EQ(c.call(released), c.expected) << c.operation << " after Deinit";
}

// Puts yes and no answers into the float column: true becomes 1 and false 0, so an expected 0
// means the operation was refused.
float B(bool value) { return value ? 1.0f : 0.0f; }

// The two operations that answer a state give 5, the others 0. The Deinit row makes a second
// Deinit on the released wrapper, which must answer false. OnPause returns nothing, so its lambda
// supplies the 0 itself and the row only shows that the call comes back.
INSTANTIATE_TEST_SUITE_P(Operations, NullHandle, ::testing::Values(
    NullCase{"GetStatus", [](auto& p) { return static_cast<float>(p.GetStatus()); }, 5},
    NullCase{"UpdateVideoData", [](auto& p) { return static_cast<float>(p.UpdateVideoData()); }, 5},
    NullCase{"Deinit", [](auto& p) { return B(p.Deinit()); }, 0},
    NullCase{"Load", [](auto& p) { return B(p.Load("video_only.mp4", scripts::VideoType::TextureAndFullscreen, false, 0)); }, 0},
    NullCase{"Unload", [](auto& p) { return B(p.Unload()); }, 0},
    NullCase{"IsPlayableOnTexture", [](auto& p) { return B(p.IsPlayableOnTexture()); }, 0},
    NullCase{"IsPlayableFullscreen", [](auto& p) { return B(p.IsPlayableFullscreen()); }, 0},
    NullCase{"SetVideoTextureID", [](auto& p) { return B(p.SetVideoTextureID(3)); }, 0},
    NullCase{"Play", [](auto& p) { return B(p.Play(false, 0)); }, 0},
    NullCase{"PlayFullscreen", [](auto& p) { return B(p.Play(true, 0)); }, 0},
    NullCase{"Pause", [](auto& p) { return B(p.Pause()); }, 0},
    NullCase{"Stop", [](auto& p) { return B(p.Stop()); }, 0},
    NullCase{"SeekTo", [](auto& p) { return B(p.SeekTo(1)); }, 0},
    NullCase{"SetVolume", [](auto& p) { return B(p.SetVolume(0.5f)); }, 0},
    NullCase{"GetVideoWidth", [](auto& p) { return static_cast<float>(p.GetVideoWidth()); }, 0},
    NullCase{"GetVideoHeight", [](auto& p) { return static_cast<float>(p.GetVideoHeight()); }, 0},
    NullCase{"GetLength", [](auto& p) { return p.GetLength(); }, 0},
    NullCase{"GetCurrentPosition", [](auto& p) { return p.GetCurrentPosition(); }, 0},
    NullCase{"ReservedQuery", [](auto& p) { return static_cast<float>(p.ReservedQuery()); }, 0},
    NullCase{"OnPause", [](auto& p) { p.OnPause(); return 0.0f; }, 0}),
    [](const auto& testInfo) { return testInfo.param.operation; });

// A resource folder whose video folder holds the generated clips. The player
// follows no symbolic link out of the resource folder, so they are hard
// links. Test processes run side by side, so a link that is already there
// is kept.
std::string PrepareResourceFolder() {
    namespace fs = std::filesystem;
    const fs::path root = fs::current_path() / "real_player_resource_folder";
    fs::create_directories(root / "Videos");
    for (const char* clip : {"video_only.mp4", "corrupt.mp4"}) {
        std::error_code alreadyThere;
        fs::create_hard_link(testmedia::Path(clip), root / "Videos" / clip, alreadyThere);
    }
    return root.string();
}

class RealPlayerTest : public videotest::VideoSceneTest {
protected:
    // Runs once for each suite, and FailingMedia inherits it, so that suite gets a context and a
    // resource folder of its own after this one has released both.
    static void SetUpTestSuite() {
        context = std::make_unique<gl::EglContext>();
        media::SetResourceFolder(PrepareResourceFolder());
    }
    static void TearDownTestSuite() {
        media::SetResourceFolder("");
        context.reset();
    }

    // The hook goes in after the base SetUp, which resets the engine. From then on each frame
    // drains the main queue, so work the player posts there runs between two steps of the scene on
    // the test's own thread.
    void SetUp() override {
        VideoSceneTest::SetUp();
        engine::Engine::SetHook(engine::FrameHook::MainQueue, [] { mainQueueDrain(); });
    }
    void TearDown() override {
        // Destroying the planes sends OnDestroy, which gives the native players up.
        for (const auto& surface : engine::Object::FindObjectsOfType<scripts::VideoSurface>())
            engine::Object::DestroyImmediate(surface->gameObject());
        // Gives the players a moment to finish shutting down while the scene still stands. The
        // base TearDown comes last because it checks for error lines, and so also covers those
        // logged while the planes were destroyed.
        testsupport::PumpFor(20ms);
        VideoSceneTest::TearDown();
    }

    // Runs frames, a few milliseconds apart, until `done` holds.
    static bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline = 10s) {
        // The deadline is in real time, since the clip is decoded in real time, whereas the
        // engine's clock moves by its own step per frame. The condition is asked after a frame, so
        // at least one frame runs even when it already holds.
        const auto until = std::chrono::steady_clock::now() + deadline;
        while (std::chrono::steady_clock::now() < until) {
            engine::Engine::RunFrame();
            if (done()) return true;
            std::this_thread::sleep_for(4ms);
        }
        return false;
    }

    // The frame index the plane's material shows; -1 before its texture
    // holds a picture, and without a texture.
    static int ShownFrameIndex(const Plane& p) {
        const auto texture = p.PlaneTexture();
        if (!texture) return -1;
        GLuint framebuffer = 0;
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->GetNativeTextureID(), 0);
        int index = -1;
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
            unsigned char pixel[4] = {};
            glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
            index = testmedia::IndexOfColour(pixel[0], pixel[1], pixel[2]);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer);
        return index;
    }

    // Shared by the tests of a suite and replaced for the next suite; the GL calls in
    // ShownFrameIndex need it to exist.
    static std::unique_ptr<gl::EglContext> context;
};

std::unique_ptr<gl::EglContext> RealPlayerTest::context;

TEST_F(RealPlayerTest, APlaneLoadsThenPlaysFramesIntoItsTexture) {
    Plane p = AddPlane({}, "video_only.mp4");
    p.surface->SetKeyframeTexture(keyframe);
    ASSERT_TRUE(RunUntil([&] { return p.surface->State() == MediaState::Ready; }));
    EXPECT_EQ(NameOf(p.IconTexture()), "play");
    EXPECT_EQ(NameOf(p.PlaneTexture()), "keyframe");
    const auto scale = p.object->transform()->localScale();
    // Depth follows the picture's shape: 0.1 * 48 / 64 = 0.075.
    EXPECT_FLOAT_EQ(scale.z, 0.1f * 48.0f / 64.0f);  // the 64 x 48 clip

    // The first argument false asks for playback on the texture; true would ask for full screen.
    ASSERT_TRUE(p.surface->Player().Play(false, 0));
    ASSERT_TRUE(RunUntil([&] { return p.surface->State() == MediaState::PlayingOnTexture; }));
    EXPECT_TRUE(p.PlaneTexture() == p.surface->VideoTexture());
    EXPECT_FALSE(p.iconRenderer->enabled());
    // At least 5 and not exactly 5, because several pictures may pass between two looks at the
    // texture.
    ASSERT_TRUE(RunUntil([&] { return ShownFrameIndex(p) >= 5; })) << "frames reach the plane's texture";
    ASSERT_TRUE(RunUntil([&] { return p.surface->State() == MediaState::EndReached; }))
        << "state " << static_cast<int>(p.surface->State());
    EXPECT_EQ(NameOf(p.IconTexture()), "play");
}

TEST_F(RealPlayerTest, AFoundTargetStartsItsVideoAndALongLossPausesIt) {
    // A loss of just over 2 s takes about 21 frames at this step. With 4 ms of sleep between them
    // that is roughly 0.1 s of real time, plus the work of the frames, so the pause arrives well
    // before the clip ends.
    engine::Engine::SetTimeStep(0.1f);  // few frames, so the clip is still playing when the pause comes
    AddKit();
    auto target = AddTarget("Poster");
    Plane p = AddPlane(target.object, "video_only.mp4", true);
    ASSERT_TRUE(RunUntil([&] { return p.surface->State() == MediaState::Ready; }));
    kit::Kit::SetObservedStatus("Poster", kit::Tracked);
    ASSERT_TRUE(RunUntil([&] { return p.surface->State() == MediaState::PlayingOnTexture; }));
    EXPECT_TRUE(p.renderer->enabled());
    kit::Kit::SetObservedStatus("Poster", kit::NotFound);
    const float lostAt = engine::Time::time();
    // One frame is enough to hide the plane, while the video itself plays on until the loss has
    // lasted long enough.
    engine::Engine::RunFrame();
    EXPECT_FALSE(p.renderer->enabled());
    ASSERT_TRUE(RunUntil([&] { return p.surface->State() == MediaState::Paused; }));
    const float pausedAfter = engine::Time::time() - lostAt;
    // Engine time is compared, not real time. The pause may come no earlier than 2 s after the
    // loss, and the upper bound leaves five frames of 0.1 s for it to show.
    EXPECT_GT(pausedAfter, 2.0f);
    EXPECT_LT(pausedAfter, 2.5f);
}

TEST_F(RealPlayerTest, AResumeReloadsAndSeeksBackWithoutPlaying) {
    Plane p = AddPlane({}, "video_only.mp4");
    ASSERT_TRUE(RunUntil([&] { return p.surface->State() == MediaState::Ready; }));
    ASSERT_TRUE(p.surface->Player().Play(false, 0));
    // The video must have moved on before the pause, since a position of zero would give the
    // resume nothing to seek to.
    ASSERT_TRUE(RunUntil([&] { return p.surface->Player().GetCurrentPosition() > 0.5f; }));
    engine::Engine::SetApplicationPaused(true);
    // No frame has run since the pause, so the state and the busy icon are set inside the pause
    // call itself.
    EXPECT_EQ(p.surface->State(), MediaState::NotReady);
    EXPECT_EQ(NameOf(p.IconTexture()), "busy");
    engine::Engine::SetApplicationPaused(false);
    ASSERT_TRUE(RunUntil([&] { return p.surface->State() != MediaState::NotReady; }));
    // Read in the very frame that leaves NotReady, so the seek has to be issued by then and not
    // some frames later.
    const float position = p.surface->Player().GetCurrentPosition();
    EXPECT_GT(position, 0.5f) << "sought back to where the video was";
    EXPECT_LT(position, 1.5f);
    // Twenty more frames with real time in between give an unwanted start the chance to show
    // itself.
    for (int i = 0; i < 20; ++i) {
        engine::Engine::RunFrame();
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_NE(p.surface->State(), MediaState::PlayingOnTexture) << "nothing starts by itself";
}

// A plane without a keyframe goes on showing its video texture when it is
// not playing; after an app pause it shows the same picture again, not a
// blank one.
TEST_F(RealPlayerTest, WithoutAKeyframeAPausedPlaneShowsTheSamePictureAfterAResume) {
    Plane p = AddPlane({}, "video_only.mp4");
    ASSERT_TRUE(RunUntil([&] { return p.surface->State() == MediaState::Ready; }));
    ASSERT_TRUE(p.surface->Player().Play(false, 0));
    ASSERT_TRUE(RunUntil([&] { return ShownFrameIndex(p) >= 5; }));
    ASSERT_TRUE(p.surface->Player().Pause());
    ASSERT_TRUE(RunUntil([&] { return p.surface->State() == MediaState::Paused; }));
    const int before = ShownFrameIndex(p);
    ASSERT_GE(before, 5);

    engine::Engine::SetApplicationPaused(true);
    engine::Engine::SetApplicationPaused(false);
    ASSERT_TRUE(RunUntil([&] { return p.surface->State() == MediaState::Ready; }));
    for (int i = 0; i < 5; ++i) engine::Engine::RunFrame();
    EXPECT_TRUE(p.PlaneTexture()) << "the material shows a texture that is still there";
    EXPECT_EQ(ShownFrameIndex(p), before);
}

class FailingMedia : public RealPlayerTest, public ::testing::WithParamInterface<std::string> {};

// The two files fail differently, one being present but unreadable as media and the other absent,
// yet the plane has to end the same way. Only the last Info line is compared, so other lines
// before it do no harm.
TEST_P(FailingMedia, ShowsTheErrorIconAndDisablesThePlane) {
    Plane p = AddPlane({}, GetParam());
    ASSERT_TRUE(RunUntil([&] { return p.surface->State() == MediaState::Failed; }));
    EXPECT_EQ(NameOf(p.IconTexture()), "error");
    EXPECT_FALSE(p.surface->enabled());
    EXPECT_EQ(Lines(engine::LogLevel::Info).back(),
              "VideoSurface could not load video \"" + GetParam() + "\" of type TextureAndFullscreen");
}

// The parameter is both the path and part of the expected log line. The tests are numbered by
// default, as a file name with a dot is no valid test name.
INSTANTIATE_TEST_SUITE_P(Files, FailingMedia, ::testing::Values("corrupt.mp4", "Missing.mp4"));

}  // namespace
