// The target handler over the fake entry functions: content shown and
// hidden, the autoplay rule, the loss pause and its timing, inactive
// children, and a handler without a trackable.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Collider.h"
#include "tests/scripts/video/VideoSceneFixture.h"

using scripts::MediaState;
using videotest::Plane;
using videotest::Target;

namespace {

// Checks how a target handler reacts to status reports: which renderers and colliders it switches,
// when it starts or pauses a video, and what it logs. The usual order is to build the target, run
// a frame so that handler and plane start, then set the fake player's state and run another frame
// so that the plane's recorded state follows. Status changes also need a frame to arrive. Results
// are read from component flags, log lines and the recorded player calls, which tests clear after
// setup when only later calls should count.
class HandlerTest : public videotest::FakeSceneTest {
protected:
    void SetUp() override {
        FakeSceneTest::SetUp();
        // 0.5 has an exact binary form, so adding it up frame by frame leaves no rounding error in
        // comparisons with the two-second limit.
        engine::Engine::SetTimeStep(0.5f);  // exact steps: 2 s are exactly four frames
        AddKit();
    }

    // A target with one plane below a content object (renderer and collider).
    struct Scene {
        Target target;
        Plane plane;
        engine::Ref<engine::Renderer> contentRenderer;
        engine::Ref<engine::BoxCollider> contentCollider;
    };

    // The plane hangs directly below the target, beside Content, so its renderer is checked apart
    // from contentRenderer. Fake players are numbered from 1 in the order the planes are added,
    // which is why tests with two scenes address them as Get(1) and Get(2).
    Scene AddScene(const std::string& name, bool autoPlay) {
        Scene s;
        s.target = AddTarget(name);
        auto content = AddChild(s.target.object, "Content", true);
        s.contentRenderer = content->GetComponent<engine::Renderer>();
        s.contentCollider = content->AddComponent<engine::BoxCollider>();
        s.plane = AddPlane(s.target.object, "Demo.mp4", autoPlay);
        return s;
    }

    // Runs the frame that delivers the status, so the handler has reacted by the time this
    // returns. That frame also counts towards the time since a loss.
    static void See(const std::string& target, int status) {
        kit::Kit::SetObservedStatus(target, status);
        Frames(1);
    }
};

TEST_F(HandlerTest, VisibleStatusesShowTheContentAndOthersHideIt) {
    Scene s = AddScene("Poster", false);
    Frames(1);
    EXPECT_FALSE(s.contentRenderer->enabled());
    EXPECT_FALSE(s.contentCollider->enabled());
    EXPECT_FALSE(s.plane.renderer->enabled());
    // Each hidden status follows a visible one, so a handler that ignored it would leave the
    // content shown and fail. The last two rows go from one visible status to another, which must
    // not hide anything.
    const struct { int status; bool shown; } cases[] = {{2, true}, {1, false}, {3, true}, {0, false}, {4, true},
                                                        {5, false}, {3, true}, {2, true}};
    for (const auto& c : cases) {
        See("Poster", c.status);
        EXPECT_EQ(s.contentRenderer->enabled(), c.shown) << "status " << c.status;
        EXPECT_EQ(s.contentCollider->enabled(), c.shown) << "status " << c.status;
        EXPECT_EQ(s.plane.renderer->enabled(), c.shown) << "status " << c.status;
    }
    const auto lines = Lines(engine::LogLevel::Info);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "Target Poster found");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Target Poster lost"), lines.end());
}

TEST_F(HandlerTest, ATargetAlreadyVisibleWhenItsHandlerStartsKeepsItsContentShown) {
    Scene s = AddScene("Poster", false);
    // The report comes before the first frame, so the hiding done when a handler starts must not
    // undo it.
    s.target.trackable->ReportStatus(kit::Tracked);
    Frames(1);
    EXPECT_TRUE(s.contentRenderer->enabled());
    EXPECT_TRUE(s.target.handler->HasBeenFound());
    EXPECT_FALSE(s.target.handler->LossPending());
}

TEST_F(HandlerTest, AHandlerWithoutATrackableHidesItsContentAndSaysSo) {
    auto target = engine::GameObject::Create("Loose");
    auto handler = target->AddComponent<scripts::VideoTargetEventHandler>();
    auto content = AddChild(target, "Content", true);
    // Several frames are run because the warning list must hold exactly one entry: a warning
    // repeated every frame would fail the comparison.
    Frames(5);
    EXPECT_FALSE(content->GetComponent<engine::Renderer>()->enabled());
    EXPECT_EQ(Lines(engine::LogLevel::Warning),
              std::vector<std::string>{
                  "VideoTargetEventHandler on \"Loose\" has no trackable component; its content stays hidden"});
    EXPECT_FALSE(handler->HasBeenFound());
    // TearDown checks that nothing threw.
}

// The autoplay rule decides by the player's state, not the plane's copy.
struct AutoplayCase {
    int playerState;
    std::vector<std::string> plays;  // the plane's player: "Play(1, ...)"
    // True in just the rows where plays is not empty: the other video is stopped only when this
    // one is started.
    bool pausesTheOther;
};

class Autoplay : public HandlerTest, public ::testing::WithParamInterface<AutoplayCase> {};

TEST_P(Autoplay, PlaysByThePlayersState) {
    const auto& c = GetParam();
    Scene first = AddScene("First", true);
    Scene other = AddScene("Other", false);
    Frames(1);
    fakeplayer::Get(1).state = 4;
    fakeplayer::Get(2).state = 4;
    Frames(2);
    other.plane.surface->Player().Play(false, 0);
    Frames(1);
    ASSERT_EQ(other.plane.surface->State(), MediaState::PlayingOnTexture);
    // No frame runs between this change and the report, so the plane's copy still holds 4 from the
    // setup while the player already says something else. A rule that read the copy would give the
    // same answer for every row.
    fakeplayer::Get(1).state = c.playerState;
    fakeplayer::Get(1).position = 6.5f;
    fakeplayer::ClearCalls();

    kit::Kit::SetObservedStatus("First", kit::Tracked);
    engine::Engine::RunFrame();
    std::vector<std::string> plays;
    for (const auto& call : fakeplayer::CallsNamed({"Play"}))
        if (call.rfind("Play(1,", 0) == 0) plays.push_back(call);
    EXPECT_EQ(plays, c.plays);
    EXPECT_EQ(fakeplayer::CallsNamed({"Pause"}),
              c.pausesTheOther ? std::vector<std::string>{"Pause(2)"} : std::vector<std::string>{});
}

// The position is 6.5 in all rows, yet state 0 expects a start from 0, while 1, 2 and 4 carry on
// from 6.5. For 3, 5, 6 and 7 the handler must leave both players alone.
INSTANTIATE_TEST_SUITE_P(States, Autoplay, ::testing::Values(
    AutoplayCase{0, {"Play(1, 0, 0)"}, true},
    AutoplayCase{1, {"Play(1, 0, 6.5)"}, true},
    AutoplayCase{2, {"Play(1, 0, 6.5)"}, true},
    AutoplayCase{4, {"Play(1, 0, 6.5)"}, true},
    AutoplayCase{3, {}, false},
    AutoplayCase{5, {}, false},
    AutoplayCase{6, {}, false},
    AutoplayCase{7, {}, false}));

TEST_F(HandlerTest, NoAutoplayWithoutTheFlagOrWhenTheVideoCannotPlayOnTheTexture) {
    Scene manual = AddScene("Manual", false);
    fakeplayer::NextPlayer().state = 4;
    Frames(1);
    // Set only after the first frame has run, so that it applies to the player of the Url plane
    // and not to Manual's. Each video then has exactly one reason not to start.
    fakeplayer::NextPlayer().playableOnTexture = 0;
    Scene url = AddScene("Url", true);
    Frames(3);
    fakeplayer::Get(1).state = 4;
    fakeplayer::Get(2).state = 4;
    fakeplayer::ClearCalls();
    See("Manual", kit::Tracked);
    See("Url", kit::Tracked);
    EXPECT_TRUE(fakeplayer::CallsNamed({"Play", "Pause"}).empty());
    EXPECT_TRUE(manual.contentRenderer->enabled());
    EXPECT_TRUE(url.contentRenderer->enabled());
}

// Autoplay is decided when a visible report arrives, not in every frame. The five frames in state
// 4 therefore start nothing, and the change from Tracked to Detected supplies the new report that
// does.
TEST_F(HandlerTest, AVideoStillLoadingIsNotStartedWhenItBecomesReadyLater) {
    Scene s = AddScene("Poster", true);
    Frames(1);
    See("Poster", kit::Tracked);  // player state 5
    fakeplayer::Get(1).state = 4;
    Frames(5);
    EXPECT_TRUE(fakeplayer::CallsNamed({"Play"}).empty());
    See("Poster", kit::Detected);  // a later visible report finds it ready
    EXPECT_EQ(fakeplayer::CallsNamed({"Play"}), std::vector<std::string>{"Play(1, 0, 0)"});
}

// There is no child and no plane here, so the test fails if the handler searches only below the
// target object and leaves out the object itself.
TEST_F(HandlerTest, TheTargetObjectsOwnRendererAndColliderArePartOfItsContent) {
    Target t = AddTarget("Poster");
    auto renderer = t.object->AddComponent<engine::Renderer>();
    auto collider = t.object->AddComponent<engine::BoxCollider>();
    Frames(1);
    EXPECT_FALSE(renderer->enabled());
    EXPECT_FALSE(collider->enabled());
    See("Poster", kit::Tracked);
    EXPECT_TRUE(renderer->enabled());
    EXPECT_TRUE(collider->enabled());
    See("Poster", kit::NotFound);
    EXPECT_FALSE(renderer->enabled());
    EXPECT_FALSE(collider->enabled());
}

// PauseOthers goes by each plane's recorded state: only planes whose copy
// shows playing on the texture are paused, never the one it is told to keep.
TEST_F(HandlerTest, PauseOthersPausesOnlyOtherPlanesRecordedAsPlayingOnTheirTexture) {
    // Plane i owns player i + 1, which the path check below confirms before the numbers are relied
    // on. All players pass through state 4 first, and a frame then copies these values into the
    // planes.
    const std::vector<int> recorded{3, 3, 7, 1};
    std::vector<Plane> planes;
    for (std::size_t i = 0; i < recorded.size(); ++i) planes.push_back(AddPlane({}, "P" + std::to_string(i) + ".mp4"));
    Frames(1);
    for (std::size_t i = 0; i < recorded.size(); ++i) {
        ASSERT_EQ(fakeplayer::Get(static_cast<int>(i) + 1).path, "Videos/P" + std::to_string(i) + ".mp4");
        fakeplayer::Get(static_cast<int>(i) + 1).state = 4;
    }
    Frames(1);
    for (std::size_t i = 0; i < recorded.size(); ++i) fakeplayer::Get(static_cast<int>(i) + 1).state = recorded[i];
    Frames(1);
    fakeplayer::Get(4).state = 3;  // playing by now, but its copy still shows paused
    fakeplayer::ClearCalls();

    scripts::VideoTargetEventHandler::PauseOthers(planes[0].surface);
    EXPECT_EQ(fakeplayer::CallsNamed({"Pause"}), std::vector<std::string>{"Pause(2)"});

    fakeplayer::ClearCalls();
    // With nothing to keep, plane 1 is paused as well. No frame has run since the first call, so
    // plane 2's copy still says 3 and it is paused a second time.
    scripts::VideoTargetEventHandler::PauseOthers({});
    EXPECT_EQ(fakeplayer::CallsNamed({"Pause"}), (std::vector<std::string>{"Pause(1)", "Pause(2)"}));
}

// --- the loss pause ---------------------------------------------------------------

class LossPause : public HandlerTest {
protected:
    // A target seen, its video playing on the texture.
    Scene Playing() {
        Scene s = AddScene("Poster", true);
        Frames(1);
        fakeplayer::Get(1).state = 4;
        Frames(2);
        See("Poster", kit::Tracked);
        Frames(1);
        // EXPECT is used because gtest's ASSERT macros return without a value and so cannot stand
        // in a function that returns a Scene.
        EXPECT_EQ(s.plane.surface->State(), MediaState::PlayingOnTexture);
        fakeplayer::ClearCalls();
        return s;
    }

    // Frames run after the loss report's frame until the pause; -1 when none.
    static int FramesUntilPause(int limit = 12) {
        // The check comes before each frame, so 0 means the pause was already recorded at the
        // call. The check after the loop catches a pause made in the last frame allowed.
        for (int i = 0; i < limit; ++i) {
            if (!fakeplayer::CallsNamed({"Pause"}).empty()) return i;
            engine::Engine::RunFrame();
        }
        return fakeplayer::CallsNamed({"Pause"}).empty() ? -1 : limit;
    }
};

TEST_F(LossPause, PausesInTheFirstFrameAfterMoreThanTwoSecondsAndOnlyOnce) {
    Scene s = Playing();
    See("Poster", kit::NotFound);
    // The report's frame added 0.5; after 2.0 exactly (three more frames) it
    // still plays; the frame after that pauses.
    EXPECT_EQ(FramesUntilPause(), 5);
    EXPECT_EQ(fakeplayer::CallsNamed({"Pause"}), std::vector<std::string>{"Pause(1)"});
    fakeplayer::Get(1).state = 3;  // playing again, by whatever means
    // Ten frames are five seconds, enough for a second pause to show up if the loss were still
    // pending after the first.
    Frames(10);
    EXPECT_EQ(fakeplayer::CallsNamed({"Pause"}).size(), 1u) << "once per loss";
}

TEST_F(LossPause, FoundAgainWithinTwoSecondsLeavesItPlaying) {
    Scene s = Playing();
    See("Poster", kit::NotFound);
    // With the report's own frame this makes 1.5 seconds, still inside the limit. The ten frames
    // after the target is found would reveal a loss that had not been cancelled.
    Frames(2);
    See("Poster", kit::Tracked);
    Frames(10);
    EXPECT_TRUE(fakeplayer::CallsNamed({"Pause", "Play"}).empty()) << "state 3 is left playing";
}

// Three frames of the first loss have passed when the second report is made. The expected count
// equals that of a single loss, whereas a timer that kept running would pause three frames sooner.
TEST_F(LossPause, ASecondLostReportRestartsTheTimer) {
    Scene s = Playing();
    See("Poster", kit::NotFound);
    Frames(2);
    See("Poster", kit::Undefined);  // lost again, from another lost status
    EXPECT_EQ(FramesUntilPause(), 5);
}

TEST_F(LossPause, NothingIsPausedForAPlaneThatIsNotPlayingOnItsTextureAtThatMoment) {
    Scene s = Playing();
    fakeplayer::Get(1).state = 7;  // now full screen, which switches the kit off
    Frames(1);
    // Reported on the trackable itself, since the kit is off during full screen and could not pass
    // the status on. Six frames carry the timer past its limit while the state is still 7, so the
    // one test for this loss finds nothing to pause.
    s.target.trackable->ReportStatus(kit::NotFound);
    Frames(6);
    fakeplayer::Get(1).state = 3;  // back on the texture after the test was made
    Frames(10);
    EXPECT_TRUE(fakeplayer::CallsNamed({"Pause"}).empty());
}

TEST_F(LossPause, ATargetNeverSeenPausesNothing) {
    Scene s = AddScene("Poster", false);
    Frames(1);
    fakeplayer::Get(1).state = 4;
    Frames(2);
    // Started directly because the scene has no autoplay. The video really is playing, so only the
    // fact that the target was never found can prevent the pause.
    s.plane.surface->Player().Play(false, 0);
    See("Poster", kit::Undefined);
    Frames(10);
    EXPECT_EQ(s.plane.surface->State(), MediaState::PlayingOnTexture);
    EXPECT_TRUE(fakeplayer::CallsNamed({"Pause"}).empty());
}

// --- what lies below the target ---------------------------------------------------------

TEST_F(HandlerTest, InactiveChildrenAreSkippedForContentAndPlane) {
    auto target = AddTarget("Poster");
    auto hiddenBranch = AddChild(target.object, "Hidden", true);
    Plane hiddenPlane = AddPlane(hiddenBranch, "Hidden.mp4", true);
    Plane plane = AddPlane(target.object, "Shown.mp4", true);
    Frames(1);  // the hidden branch is still active: its plane starts loading
    auto hiddenCollider = hiddenBranch->AddComponent<engine::BoxCollider>();
    hiddenBranch->SetActive(false);
    // Starting the handler has already hidden these while the branch was active. They are switched
    // on again after the deactivation, so the final NotFound report would turn them off if
    // inactive branches were not skipped.
    hiddenBranch->GetComponent<engine::Renderer>()->set_enabled(true);
    hiddenCollider->set_enabled(true);
    hiddenPlane.renderer->set_enabled(true);
    fakeplayer::Get(1).state = 4;
    fakeplayer::Get(2).state = 4;
    Frames(2);
    See("Poster", kit::Tracked);
    See("Poster", kit::NotFound);
    EXPECT_TRUE(hiddenBranch->GetComponent<engine::Renderer>()->enabled()) << "left as it was";
    EXPECT_TRUE(hiddenPlane.renderer->enabled()) << "left as it was";
    EXPECT_TRUE(hiddenCollider->enabled()) << "left as it was";
    EXPECT_FALSE(plane.renderer->enabled());
    std::vector<std::string> plays = fakeplayer::CallsNamed({"Play"});
    EXPECT_EQ(plays, std::vector<std::string>{"Play(2, 0, 0)"}) << "only the active plane is the target's plane";
}

}  // namespace
