// The video flow controller over the fake entry functions: a double tap
// pauses the first listed plane playing on its texture, in every flow state,
// from Init until Release.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Resources.h"
#include "platform/engine/Screen.h"
#include "scripts/ar/ArOptionsController.h"
#include "scripts/flow/AppFlowController.h"
#include "scripts/flow/TouchGestures.h"
#include "scripts/video/VideoAppFlowController.h"
#include "tests/scripts/video/VideoSceneFixture.h"

using scripts::AppFlowController;
using scripts::FlowState;
using scripts::VideoAppFlowController;
using videotest::Plane;

namespace {

class VideoFlowTest : public videotest::FakeSceneTest {
protected:
    // The gestures and the flow state are static and outlive the scene, so they are reset here and
    // again in TearDown; a leftover handler would upset the handler counts below. The menu is
    // connected by hand because no scene file does it. Init is left to the tests, since some check
    // what happens before it.
    void SetUp() override {
        FakeSceneTest::SetUp();
        scripts::TouchGestures::ResetToInitialState();
        AppFlowController::ResetState();
        engine::Resources::SetRoot(ARV_RESOURCE_DIR);
        engine::Screen::Configure(640, 1136, 326);
        auto object = engine::GameObject::Create("Flow");
        auto menu = object->AddComponent<scripts::ArOptionsController>();
        flow = object->AddComponent<VideoAppFlowController>();
        flow->menuController = menu;
    }
    void TearDown() override {
        scripts::TouchGestures::ResetToInitialState();
        AppFlowController::ResetState();
        FakeSceneTest::TearDown();
    }

    // Planes on players 1, 2 and 3 in the given states.
    std::vector<Plane> Planes(const std::vector<int>& states) {
        // The first frame gives the planes their players, numbered in order of creation, so
        // planes[i] has player i + 1. Each later frame lets the planes record the state just set:
        // first 4, then the one asked for. The log is emptied last, so that the tests see just the
        // calls they cause.
        std::vector<Plane> planes;
        for (std::size_t i = 0; i < states.size(); ++i) planes.push_back(AddPlane({}));
        Frames(1);
        for (std::size_t i = 0; i < states.size(); ++i) fakeplayer::Get(static_cast<int>(i) + 1).state = 4;
        Frames(1);
        for (std::size_t i = 0; i < states.size(); ++i) fakeplayer::Get(static_cast<int>(i) + 1).state = states[i];
        Frames(1);
        fakeplayer::ClearCalls();
        return planes;
    }

    // Play is collected as well, so a tap that started a video would fail the comparison too.
    static std::vector<std::string> Pauses() { return fakeplayer::CallsNamed({"Pause", "Play"}); }

    engine::Ref<VideoAppFlowController> flow;
};

TEST_F(VideoFlowTest, DoubleTapPausesOnlyTheFirstListedPlanePlayingOnItsTextureInEveryFlowState) {
    // Plane 1 is not playing while planes 2 and 3 are, so the tap must pass over the first and
    // stop at the second.
    Planes({1, 3, 3});
    flow->Init();
    const struct {
        FlowState state, after;
    } cases[] = {
        {FlowState::Splash, FlowState::Splash},
        {FlowState::Info, FlowState::Info},
        {FlowState::Menu, FlowState::Menu},
        {FlowState::ArView, FlowState::Menu},  // and the flow opens its menu
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        AppFlowController::state = c.state;
        // The pause in the previous round changed player 2, so it is set to playing again, and the
        // frame lets its plane record that.
        fakeplayer::Get(2).state = 3;
        Frames(1);
        // Set a second time because a frame has run since, in which the flow could have moved on
        // to another state.
        AppFlowController::state = c.state;
        fakeplayer::ClearCalls();
        scripts::TouchGestures::onDoubleTap.Raise();
        EXPECT_EQ(Pauses(), std::vector<std::string>{"Pause(2)"});
        EXPECT_EQ(AppFlowController::state, c.after);
    }
}

TEST_F(VideoFlowTest, FindPlayingVideoTakesTheFirstListedPlaneOnItsTexture) {
    // Only state 3 counts as playing on the texture: {7, 4} finds nothing, just like a scene with
    // no planes.
    const struct {
        std::vector<int> states;
        int found;  // index, -1 for none
    } cases[] = {{{3, 3}, 0}, {{1, 3}, 1}, {{7, 4}, -1}, {{}, -1}};
    for (const auto& c : cases) {
        // Each round needs an empty scene with players counted from 1 again, so the whole
        // preparation is repeated by hand, ending with the fixture's own SetUp.
        engine::Engine::Reset();
        kit::Kit::Reset();
        kit::Kit::Install();
        fakeplayer::Reset();
        SetUp();
        const auto planes = Planes(c.states);
        const auto found = VideoAppFlowController::FindPlayingVideo();
        if (c.found < 0) {
            EXPECT_EQ(found, nullptr);
        } else {
            EXPECT_EQ(found, planes[static_cast<std::size_t>(c.found)].surface);
        }
    }
}

TEST_F(VideoFlowTest, FindPlayingVideoGoesByEachPlanesRecordedState) {
    const auto planes = Planes({1, 3});
    // The players change without a frame: the planes' copies stay as they were.
    fakeplayer::Get(1).state = 3;
    // The players now say {3, 1} while the planes still hold {1, 3}. Asking the players would find
    // plane 0; the recorded states give plane 1.
    fakeplayer::Get(2).state = 1;
    EXPECT_EQ(VideoAppFlowController::FindPlayingVideo(), planes[1].surface);
}

TEST_F(VideoFlowTest, APlaneThatCannotPlayOnItsTextureIsNotPaused) {
    Planes({3, 3});
    // Changed after the last frame, so the answer must be fetched when the tap arrives. The search
    // picks plane 1 by its state, the pause is then withheld, and plane 2 is not tried in its
    // place.
    fakeplayer::Get(1).playableOnTexture = 0;
    flow->Init();
    scripts::TouchGestures::onDoubleTap.Raise();
    EXPECT_EQ(Pauses(), std::vector<std::string>{}) << "only the first playing plane is considered";
}

TEST_F(VideoFlowTest, ListensFromInitUntilRelease) {
    Planes({3});
    scripts::TouchGestures::onDoubleTap.Raise();
    EXPECT_EQ(Pauses(), std::vector<std::string>{}) << "before Init";
    flow->Init();
    // Init has to add the pause to the flow's own handler without replacing it, and Release has to
    // take away both, or taps would still reach a released controller.
    EXPECT_EQ(scripts::TouchGestures::onDoubleTap.HandlerCount(), 2u) << "the flow's own handler and the pause";
    flow->Release();
    EXPECT_EQ(scripts::TouchGestures::onDoubleTap.HandlerCount(), 0u);
    scripts::TouchGestures::onDoubleTap.Raise();
    EXPECT_EQ(Pauses(), std::vector<std::string>{}) << "after Release";
}

}  // namespace
