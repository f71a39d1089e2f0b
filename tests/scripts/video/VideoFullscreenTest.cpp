// Full-screen playback as a plane sees it: the start routine's timing, the
// kit switched off and on, the return to portrait, and refused starts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/Handheld.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "scripts/video/VideoTapController.h"
#include "tests/scripts/video/VideoSceneFixture.h"

using engine::Screen;
using engine::ScreenOrientation;
using scripts::MediaState;
using videotest::NameOf;
using videotest::Plane;

namespace {

// Starts full-screen playback the way the tap controller does.
class Starter : public engine::ScriptBehaviour {
public:
    void Go(const engine::Ref<scripts::VideoSurface>& video) {
        video->ShowBusyIcon();
        StartCoroutine(scripts::VideoTapController::FullscreenPlay(video));
    }
};

struct Rotation {
    bool portrait, upsideDown, left, right;
    bool operator==(const Rotation&) const = default;
};

Rotation AutoRotation() {
    return {Screen::autorotateToPortrait(), Screen::autorotateToPortraitUpsideDown(),
            Screen::autorotateToLandscapeLeft(), Screen::autorotateToLandscapeRight()};
}

const Rotation kAll{true, true, true, true};
const Rotation kPortraitOnly{true, false, false, false};

class FullscreenTest : public videotest::FakeSceneTest {
protected:
    void SetUp() override {
        FakeSceneTest::SetUp();
        engine::Engine::SetTimeStep(0.125f);  // exact in binary: frame times add up exactly
        starter = engine::GameObject::Create("Tap")->AddComponent<Starter>();
    }

    // Runs frames until the fake saw a full-screen play; the engine time of
    // that frame, or -1.
    static double RunUntilFullscreenPlay(int limit = 20) {
        for (int i = 0; i < limit; ++i) {
            const double frameTime = engine::Time::time();
            engine::Engine::RunFrame();
            for (const auto& call : fakeplayer::CallsNamed({"Play"}))
                if (call.find(", 1, 0)") != std::string::npos) return frameTime;
        }
        return -1;
    }

    engine::Ref<Starter> starter;
};

TEST_F(FullscreenTest, StartRotatesAtOncePlaysAfterEndOfFramePlusAFractionAndSwitchesTheKit) {
    auto kitBehaviour = AddKit();
    Plane p = AddPlane({});
    BringToRunning(p, 1, 4);
    Screen::set_autorotateToLandscapeLeft(false);

    starter->Go(p.surface);
    EXPECT_EQ(Screen::requestedOrientation(), ScreenOrientation::AutoRotation);
    EXPECT_EQ(AutoRotation(), kAll);
    EXPECT_EQ(NameOf(p.IconTexture()), "busy");
    const double firstFrame = engine::Time::time();
    const double playFrame = RunUntilFullscreenPlay();
    // End of the first frame, then the first frame at least 0.3 s later.
    EXPECT_DOUBLE_EQ(playFrame - firstFrame, 0.375);
    EXPECT_EQ(fakeplayer::CallsNamed({"Play"}), std::vector<std::string>{"Play(1, 1, 0)"});

    Frames(1);
    EXPECT_EQ(p.surface->State(), MediaState::PlayingFullscreen);
    EXPECT_EQ(NameOf(p.IconTexture()), "busy");
    EXPECT_FALSE(kitBehaviour->enabled());

    fakeplayer::Get(1).state = 4;  // the movie player was closed
    Frames(1);
    EXPECT_EQ(p.surface->State(), MediaState::Ready);
    EXPECT_EQ(NameOf(p.IconTexture()), "play");
    EXPECT_TRUE(kitBehaviour->enabled());
    EXPECT_EQ(AutoRotation(), kPortraitOnly);
}

// Back to portrait: through landscape left for the rest of the frame and one
// second when the screen shows portrait, straight to portrait otherwise.
struct RestoreCase {
    ScreenOrientation device;
    ScreenOrientation rightAfter;  // once the frame that saw the end is over
    int framesUntilPortrait;
};

class PortraitRestore : public FullscreenTest, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(PortraitRestore, EndsInPortrait) {
    const auto& c = GetParam();
    AddKit();
    Plane p = AddPlane({});
    BringToRunning(p, 1, 4);
    starter->Go(p.surface);
    ASSERT_GE(RunUntilFullscreenPlay(), 0);
    Screen::SetDeviceOrientation(c.device);
    Frames(1);
    fakeplayer::Get(1).state = 4;
    Frames(1);
    EXPECT_EQ(Screen::orientation(), c.rightAfter);
    int frames = 0;
    while (Screen::orientation() != ScreenOrientation::Portrait && frames < 20) {
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(frames, c.framesUntilPortrait);
    EXPECT_EQ(Screen::requestedOrientation(), ScreenOrientation::Portrait);
    EXPECT_EQ(AutoRotation(), kPortraitOnly);
}

INSTANTIATE_TEST_SUITE_P(Orientations, PortraitRestore, ::testing::Values(
    RestoreCase{ScreenOrientation::Portrait, ScreenOrientation::LandscapeLeft, 8},   // 1 s at 0.125 s a frame
    RestoreCase{ScreenOrientation::LandscapeRight, ScreenOrientation::Portrait, 0},
    RestoreCase{ScreenOrientation::LandscapeLeft, ScreenOrientation::Portrait, 0}));

TEST_F(FullscreenTest, WithoutAKitBehaviourTheCycleStillRecordsItsStatesAndRestoresPortrait) {
    Plane p = AddPlane({});
    BringToRunning(p, 1, 4);
    starter->Go(p.surface);
    ASSERT_GE(RunUntilFullscreenPlay(), 0);
    Frames(1);
    EXPECT_EQ(p.surface->State(), MediaState::PlayingFullscreen);
    fakeplayer::Get(1).state = 4;
    Frames(10);
    EXPECT_EQ(p.surface->State(), MediaState::Ready);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
    EXPECT_EQ(AutoRotation(), kPortraitOnly);
    // TearDown checks that no error line was logged.
}

TEST_F(FullscreenTest, AnAppPauseDuringFullScreenEnablesTheKitAndRestoresPortrait) {
    auto kitBehaviour = AddKit();
    Plane p = AddPlane({});
    BringToRunning(p, 1, 4);
    starter->Go(p.surface);
    ASSERT_GE(RunUntilFullscreenPlay(), 0);
    Frames(1);
    ASSERT_FALSE(kitBehaviour->enabled());
    engine::Engine::SetApplicationPaused(true);
    EXPECT_TRUE(kitBehaviour->enabled());
    EXPECT_EQ(p.surface->State(), MediaState::NotReady);
    EXPECT_EQ(AutoRotation(), kPortraitOnly);
    EXPECT_EQ(fakeplayer::CallsNamed({"OnPause", "Destroy"}),
              (std::vector<std::string>{"OnPause(1)", "Destroy(1)"}));
}

// A start whose play is refused gives the icon of the recorded state back
// and returns to portrait.
enum class Refusal { NativeRefuses, NoNativePlayer, AppPauseInTheWait };

struct RefusalCase {
    std::string label;
    Refusal refusal;
    std::string icon;
};

class RefusedStart : public FullscreenTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusedStart, IconAndRotationAreRestored) {
    const auto& c = GetParam();
    auto kitBehaviour = AddKit();
    if (c.refusal == Refusal::NoNativePlayer) fakeplayer::SetCreateFails(true);
    Plane p = AddPlane({});
    if (c.refusal == Refusal::NoNativePlayer) {
        Frames(1);
    } else {
        BringToRunning(p, 1, 4);
    }
    if (c.refusal == Refusal::NativeRefuses) fakeplayer::Get(1).refusePlay = true;
    starter->Go(p.surface);
    Frames(1);
    if (c.refusal == Refusal::AppPauseInTheWait) engine::Engine::SetApplicationPaused(true);
    Frames(12);
    EXPECT_EQ(NameOf(p.IconTexture()), c.icon);
    EXPECT_EQ(AutoRotation(), kPortraitOnly);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
    EXPECT_TRUE(kitBehaviour->enabled());
    EXPECT_NE(p.surface->State(), MediaState::PlayingFullscreen);
}

INSTANTIATE_TEST_SUITE_P(Refusals, RefusedStart, ::testing::Values(
    RefusalCase{"NativeRefuses", Refusal::NativeRefuses, "play"},
    RefusalCase{"NoNativePlayer", Refusal::NoNativePlayer, "error"},
    RefusalCase{"AppPauseInTheWait", Refusal::AppPauseInTheWait, "busy"}),  // waits for the resume
    [](const auto& testInfo) { return testInfo.param.label; });

// A second start while the video still plays full screen is refused; the
// playback that goes on keeps the screen free to rotate, and its own end
// turns the screen back to portrait.
TEST_F(FullscreenTest, AStartRefusedDuringFullScreenPlaybackLeavesTheRotationToThatPlayback) {
    auto kitBehaviour = AddKit();
    Plane p = AddPlane({});
    BringToRunning(p, 1, 4);
    starter->Go(p.surface);
    ASSERT_GE(RunUntilFullscreenPlay(), 0);
    Frames(1);
    ASSERT_EQ(p.surface->State(), MediaState::PlayingFullscreen);

    starter->Go(p.surface);
    Frames(12);
    EXPECT_EQ(fakeplayer::CallsNamed({"Play"}), (std::vector<std::string>{"Play(1, 1, 0)", "Play(1, 1, 0)"}));
    EXPECT_EQ(Screen::requestedOrientation(), ScreenOrientation::AutoRotation);
    EXPECT_EQ(AutoRotation(), kAll);
    EXPECT_EQ(NameOf(p.IconTexture()), "busy");
    EXPECT_FALSE(kitBehaviour->enabled());

    fakeplayer::Get(1).state = 4;
    Frames(12);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
    EXPECT_EQ(AutoRotation(), kPortraitOnly);
    EXPECT_TRUE(kitBehaviour->enabled());
}

// On Android the engine's own movie call plays the video and has returned
// when Play does: the plane ends the playback as after a native full-screen
// end, with the play icon, the still picture and the turn to portrait.
TEST_F(FullscreenTest, OnAndroidTheReturnOfTheEnginesMovieCallEndsTheFullScreenPlayback) {
    for (const int recorded : {4, 1, 0}) {
        SCOPED_TRACE("recorded state " + std::to_string(recorded));
        SetUp();
        engine::Application::SetPlatform(engine::RuntimePlatform::Android);
        Screen::SetDeviceOrientation(ScreenOrientation::Portrait);
        auto kitBehaviour = AddKit();
        Plane p = AddPlane({});
        p.surface->SetKeyframeTexture(keyframe);
        BringToRunning(p, 1, recorded);
        fakeplayer::ClearCalls();
        const auto moviesBefore = engine::Handheld::MovieCalls().size();

        starter->Go(p.surface);
        Frames(4);  // the end of the frame and 0.3 s, then the movie call
        ASSERT_EQ(engine::Handheld::MovieCalls().size(), moviesBefore + 1);
        EXPECT_EQ(engine::Handheld::MovieCalls().back().path, "Demo.mp4");
        EXPECT_TRUE(fakeplayer::CallsNamed({"Play"}).empty()) << "the native player is not asked";
        EXPECT_EQ(NameOf(p.IconTexture()), "play");
        EXPECT_EQ(NameOf(p.PlaneTexture()), "keyframe");
        EXPECT_EQ(AutoRotation(), kPortraitOnly);
        Frames(10);  // through landscape left for a second, as after the native end
        EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
        EXPECT_EQ(Screen::requestedOrientation(), ScreenOrientation::Portrait);
        EXPECT_EQ(static_cast<int>(p.surface->State()), recorded);
        EXPECT_TRUE(kitBehaviour->enabled());
        engine::Application::SetPlatform(engine::RuntimePlatform::IPhonePlayer);
    }
}

TEST_F(FullscreenTest, APlaneDestroyedDuringTheWaitEndsTheStartQuietly) {
    Plane p = AddPlane({});
    BringToRunning(p, 1, 4);
    starter->Go(p.surface);
    Frames(1);
    engine::Object::DestroyImmediate(p.object);
    Frames(5);
    EXPECT_TRUE(fakeplayer::CallsNamed({"Play"}).empty());
    // TearDown checks that no error line was logged.
}

TEST_F(FullscreenTest, RoutinesCannotBeReset) {
    Plane p = AddPlane({});
    auto routine = scripts::VideoTapController::FullscreenPlay(p.surface);
    EXPECT_THROW(routine->Reset(), engine::NotSupportedException);
    routine->Dispose();
    EXPECT_FALSE(routine->MoveNext()) << "a disposed routine is finished";
    EXPECT_TRUE(fakeplayer::Calls().empty());
}

}  // namespace
