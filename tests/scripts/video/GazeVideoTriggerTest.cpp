// The gaze trigger over the fake entry functions: the dwell timing, what
// counts as on target, when the plane under the ray is played, a scene
// without a camera, a marked object without a plane, and its scene fields.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/Collider.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/TypeRegistry.h"
#include "scripts/video/GazeVideoTrigger.h"
#include "tests/scripts/video/VideoSceneFixture.h"

using scripts::GazeVideoTrigger;
using videotest::Plane;

namespace {

constexpr float kStep = 0.25f;  // 2 s of dwell are exactly eight frames
const char* const kPlayLine = "Gaze rested on a video plane: playing it from the start";

// Where the camera looks in one frame, by one letter:
//   A, B  marked planes at 3 units (players 1 and 2),
//   U     an unmarked box in front of a third marked plane (player 3),
//   F     a marked plane 6 units away, beyond the ray (player 4),
//   L     a marked plane on layer 2, which rays ignore (player 5),
//   -     nothing.
// An unmarked box on layer 2 stands between the camera and A at all times:
// the ray must pass through it.
engine::Vector3 AimPoint(char where) {
    switch (where) {
        case 'A': return {0, 0, 3};
        case 'B': return {3, 0, 3};
        case 'U': return {-3, 0, 3};
        case 'F': return {0, 6, 0};
        case 'L': return {0, -3, 0};
        default: return {0, 0, -3};
    }
}

class GazeTest : public videotest::FakeSceneTest {
protected:
    void SetUp() override {
        FakeSceneTest::SetUp();
        engine::Engine::SetTimeStep(kStep);
        camera = engine::GameObject::Create("ARCamera");
        camera->set_tag(GazeVideoTrigger::kCameraTag);
    }

    Plane AddMarkedPlane(const std::string& name, engine::Vector3 at, int layer = 0) {
        Plane p = AddPlane(nullptr);
        p.object->set_name(name);
        p.object->set_layer(layer);
        p.object->transform()->set_position(at);
        p.object->AddComponent<engine::BoxCollider>();
        return p;
    }
    engine::Ref<engine::GameObject> AddBox(const std::string& name, engine::Vector3 at, int layer = 0) {
        auto box = engine::GameObject::Create(name);
        box->set_layer(layer);
        box->transform()->set_position(at);
        box->transform()->set_localScale({0.5f, 0.5f, 0.5f});
        box->AddComponent<engine::BoxCollider>();
        return box;
    }

    // The five planes of AimPoint, all loaded and ready; then the trigger,
    // which starts in the next frame.
    void BuildScene() {
        planes.push_back(AddMarkedPlane("Poster A [gaze]", AimPoint('A')));
        planes.push_back(AddMarkedPlane("Poster B [gaze]", AimPoint('B')));
        planes.push_back(AddMarkedPlane("Poster C [gaze]", AimPoint('U')));
        planes.push_back(AddMarkedPlane("Far [gaze]", AimPoint('F')));
        planes.push_back(AddMarkedPlane("Ignored [gaze]", AimPoint('L'), 2));
        AddBox("Glass", {0, 0, 1.5f}, 2);
        AddBox("Sign", {-1.5f, 0, 1.5f});
        Frames(1);
        for (int id = 1; id <= 5; ++id) fakeplayer::Get(id).state = 4;
        Frames(2);
        for (const auto& p : planes) ASSERT_EQ(p.surface->State(), scripts::MediaState::Ready);
        trigger = engine::GameObject::Create("Gaze")->AddComponent<GazeVideoTrigger>();
    }

    void Aim(char where) {
        const auto forward = AimPoint(where) - camera->transform()->position();
        camera->transform()->set_rotation(engine::Quaternion::LookRotation(forward));
    }

    // One frame looking at `where`; the players played in it, as letters
    // a to e for players 1 to 5, or '.' for none.
    static std::string PlayedInFrame() {
        std::string played;
        for (const auto& call : fakeplayer::CallsNamed({"Play"})) {
            EXPECT_EQ(call.substr(call.find(',')), ", 0, 0)") << "on the texture, from the start";
            played += static_cast<char>('a' + (call[5] - '1'));
        }
        return played.empty() ? "." : played;
    }
    std::string Run(const std::string& timeline) {
        std::string played;
        for (char where : timeline) {
            Aim(where);
            fakeplayer::ClearCalls();
            engine::Engine::RunFrame();
            played += PlayedInFrame();
        }
        return played;
    }

    static int PlayLines() {
        int n = 0;
        for (const auto& line : Lines(engine::LogLevel::Info)) n += line == kPlayLine;
        return n;
    }

    engine::Ref<engine::GameObject> camera;
    std::vector<Plane> planes;
    engine::Ref<GazeVideoTrigger> trigger;
};

struct GazeCase {
    const char* name;
    std::string timeline;  // one letter a frame (AimPoint); the trigger starts in the first
    std::string played;    // one letter a frame (PlayedInFrame)
};

void PrintTo(const GazeCase& c, std::ostream* os) { *os << c.name; }

class Timeline : public GazeTest, public ::testing::WithParamInterface<GazeCase> {};

TEST_P(Timeline, PlaysThePlaneUnderTheRayAfterTheDwell) {
    const auto& c = GetParam();
    ASSERT_EQ(c.timeline.size(), c.played.size());
    BuildScene();
    EXPECT_EQ(Run(c.timeline), c.played);
    const auto plays = static_cast<int>(c.played.size()) - static_cast<int>(std::count(c.played.begin(), c.played.end(), '.'));
    EXPECT_EQ(PlayLines(), plays) << "one info line per play";
}

INSTANTIATE_TEST_SUITE_P(
    Gaze, Timeline,
    ::testing::Values(
        // On A from the first frame: it starts at exactly 2 s after Start, and
        // not again once it plays on its texture.
        GazeCase{"FromTheFirstFrame", "AAAAAAAAAAAA", "........a..."},
        // 1.75 s on A, one frame off, then on again: the time starts anew.
        GazeCase{"OneFrameOffRestarts", "AAAAAAA-AAAAAAAAA", "...............a."},
        GazeCase{"UnmarkedHitInFrontIsOff", "AAAAUAAAAAAAAA", "............a."},
        GazeCase{"BeyondTheRayIsOff", "AAAAFAAAAAAAAA", "............a."},
        GazeCase{"LayerTwoIsOff", "AAAALAAAAAAAAA", "............a."},
        GazeCase{"NeverLongEnough", "UUUUUUUUUUFFFFFFFFFFLLLLLLLLLL", ".............................."},
        // From A to B without a frame off: the time spent on A counts.
        GazeCase{"MarkedToMarkedKeepsTheTime", "AAAAAAAABBB", "........b.."},
        GazeCase{"BackToTheFirstPlaneAfterTheDwell", "AAAAAAAAABA", "........ab."}),
    [](const ::testing::TestParamInfo<GazeCase>& param) { return std::string(param.param.name); });

TEST_F(GazeTest, APlaneAlreadyPlayingOnItsTextureIsLeftAlone) {
    BuildScene();
    planes[0].surface->Player().Play(false, 4.0f);
    EXPECT_EQ(Run("AAAAAAAAAAAA"), "............");
    EXPECT_EQ(PlayLines(), 0);
}

// Every state but playing on the texture gets a play call every frame, for
// as long as the ray stays: here the plane refuses to play, so it keeps it.
class EveryFrame : public GazeTest, public ::testing::WithParamInterface<int> {};

TEST_P(EveryFrame, APlaneThatDoesNotPlayOnItsTextureIsPlayedAgainEachFrame) {
    BuildScene();
    fakeplayer::Get(1).state = GetParam();
    fakeplayer::Get(1).refusePlay = true;
    EXPECT_EQ(Run("AAAAAAAAAAAA-A"), "........aaaa..");
    EXPECT_EQ(PlayLines(), 4);
}

INSTANTIATE_TEST_SUITE_P(Gaze, EveryFrame, ::testing::Values(0, 1, 2, 4, 5, 6, 7),
                         [](const ::testing::TestParamInfo<int>& param) {
                             return "State" + std::to_string(param.param);
                         });

TEST_F(GazeTest, APlaneStoppedWhileLookedAtStartsAgainFromTheBeginning) {
    BuildScene();
    EXPECT_EQ(Run("AAAAAAAAAA"), "........a.");
    ASSERT_EQ(planes[0].surface->State(), scripts::MediaState::PlayingOnTexture);
    planes[0].surface->Player().Pause();  // the user taps it
    // The plane records the pause early in the next frame, and the trigger plays it then.
    EXPECT_EQ(Run("AAA"), "a..");
    EXPECT_EQ(fakeplayer::Get(1).position, 0.0f);
    EXPECT_EQ(PlayLines(), 2);
}

TEST_F(GazeTest, WithoutATaggedCameraItSaysSoOnceAndDoesNothing) {
    camera->set_tag("Untagged");
    BuildScene();
    EXPECT_EQ(Run("AAAAAAAAAAAAAAAA"), "................");
    EXPECT_EQ(Lines(engine::LogLevel::Warning),
              std::vector<std::string>{"GazeVideoTrigger: no object is tagged \"MainCamera\"; gazing starts no video"});
    // TearDown checks that no frame failed.
}

TEST_F(GazeTest, ACameraDestroyedLaterStopsTheTriggerWithoutFailures) {
    BuildScene();
    EXPECT_EQ(Run("AAAA"), "....");
    engine::Object::Destroy(camera);
    Frames(12);
    EXPECT_EQ(PlayLines(), 0);
}

// A marked object at (0, 3, 3) that has nothing to play: no plane at all, a
// plane whose native player could not be made, or a plane switched off in
// the scene (it never makes its player).
enum class NothingToPlay { NoPlane, PlayerNotCreated, PlaneSwitchedOff };

class NothingToPlayUnderTheRay : public GazeTest, public ::testing::WithParamInterface<NothingToPlay> {};

TEST_P(NothingToPlayUnderTheRay, IsLookedAtButNothingPlays) {
    BuildScene();
    const engine::Vector3 at{0, 3, 3};
    switch (GetParam()) {
        case NothingToPlay::NoPlane: AddBox("Label [gaze]", at); break;
        case NothingToPlay::PlayerNotCreated:
            fakeplayer::SetCreateFails(true);
            AddMarkedPlane("Broken [gaze]", at);
            Frames(1);
            fakeplayer::SetCreateFails(false);
            break;
        case NothingToPlay::PlaneSwitchedOff: AddMarkedPlane("Off [gaze]", at).surface->set_enabled(false); break;
    }
    int playCalls = 0;
    for (int i = 0; i < 12; ++i) {
        camera->transform()->set_rotation(engine::Quaternion::LookRotation(at));
        fakeplayer::ClearCalls();
        engine::Engine::RunFrame();
        playCalls += static_cast<int>(fakeplayer::CallsNamed({"Play"}).size());
    }
    EXPECT_EQ(playCalls, 0);
    EXPECT_EQ(PlayLines(), 0);
    if (GetParam() == NothingToPlay::NoPlane) {
        EXPECT_EQ(trigger->TargetVideo(), nullptr);
    }
    // The time on it counts: moving on to A plays A at once.
    EXPECT_EQ(Run("A"), "a");
}

INSTANTIATE_TEST_SUITE_P(Gaze, NothingToPlayUnderTheRay,
                         ::testing::Values(NothingToPlay::NoPlane, NothingToPlay::PlayerNotCreated,
                                           NothingToPlay::PlaneSwitchedOff),
                         [](const ::testing::TestParamInfo<NothingToPlay>& param) {
                             switch (param.param) {
                                 case NothingToPlay::NoPlane: return std::string("NoPlane");
                                 case NothingToPlay::PlayerNotCreated: return std::string("PlayerNotCreated");
                                 case NothingToPlay::PlaneSwitchedOff: return std::string("PlaneSwitchedOff");
                             }
                             return std::string("Unknown");
                         });

TEST_F(GazeTest, TheSceneCanSetTheDwellAndTheRayLength) {
    const auto* type = engine::TypeRegistry::Instance().Find("GazeVideoTrigger");
    ASSERT_NE(type, nullptr);
    for (const char* name : {"dwellSeconds", "rayLength"}) {
        const auto* field = engine::TypeRegistry::Instance().FindField(*type, name);
        ASSERT_NE(field, nullptr) << name;
        EXPECT_FALSE(field->isPublic) << name;
        EXPECT_TRUE(field->saved) << name;
        EXPECT_FALSE(field->hideInInspector) << name;
    }
    // Each plane's keyframe is saved with the scene but not shown.
    const auto* surface = engine::TypeRegistry::Instance().Find("VideoSurface");
    ASSERT_NE(surface, nullptr);
    const auto* keyframe = engine::TypeRegistry::Instance().FindField(*surface, "keyframe");
    ASSERT_NE(keyframe, nullptr);
    EXPECT_TRUE(keyframe->saved);
    EXPECT_TRUE(keyframe->hideInInspector);
    EXPECT_FALSE(keyframe->isPublic);

    BuildScene();
    trigger->gameObject()->SetActive(false);
    engine::SceneLoader::LoadText(R"({ "objects": [ { "name": "Gaze", "components": [
        { "type": "GazeVideoTrigger", "fields": { "dwellSeconds": 1.0, "rayLength": 7.0 } } ] } ] })",
                                  "gaze.json");
    // The far plane at 6 units is within 7, and 1 s is four frames.
    EXPECT_EQ(Run("FFFFFF"), "....d.");
}

}  // namespace
