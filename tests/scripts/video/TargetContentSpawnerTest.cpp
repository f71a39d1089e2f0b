// The content spawner on scenes loaded from text: which copy hangs below
// which target frame by frame, the index clamp, incomplete lists, the copy's
// pose, the collections it asks for, and its scene fields.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/kit/ImageTargetComponent.h"
#include "platform/kit/Kit.h"
#include "scripts/video/TargetContentSpawner.h"

using scripts::TargetContentSpawner;

namespace {

// Three targets at different poses and three prefabs, "Content0" to
// "Content2"; the spawner's lists are given per test as JSON.
std::string SceneText(const std::string& spawnerFields) {
    // The "id" values are what the "ref" entries in the spawner's lists point to. The prefabs
    // stand at (5, 5, 5), away from the origin and from the targets, so a copy that kept its
    // prefab's position would be noticed.
    return R"({ "objects": [
        { "name": "Target0", "id": "t0", "transform": { "position": [1, 0, 0], "rotation": [0, 90, 0] },
          "components": [ { "type": "ImageTargetComponent", "fields": { "targetName": "Target0" } } ] },
        { "name": "Target1", "id": "t1", "transform": { "position": [0, 0, 2], "rotation": [30, 0, 0] },
          "components": [ { "type": "ImageTargetComponent", "fields": { "targetName": "Target1" } } ] },
        { "name": "Target2", "id": "t2", "transform": { "position": [-3, 1, 0] },
          "components": [ { "type": "ImageTargetComponent", "fields": { "targetName": "Target2" } } ] },
        { "name": "Spawner", "components": [ { "type": "TargetContentSpawner", "fields": )" +
           spawnerFields + R"( } ] } ],
      "prefabs": [
        { "name": "Content0", "id": "p0", "transform": { "position": [5, 5, 5] } },
        { "name": "Content1", "id": "p1", "transform": { "position": [5, 5, 5] } },
        { "name": "Content2", "id": "p2", "transform": { "position": [5, 5, 5] } } ] })";
}

// Entry i of one list belongs to entry i of the other: t0 shows p0, t1 shows p1 and t2 shows p2.
const char* const kAllThree = R"({ "targets": [ {"ref": "t0"}, {"ref": "t1"}, {"ref": "t2"} ],
                                    "prefabs": [ {"ref": "p0"}, {"ref": "p1"}, {"ref": "p2"} ] })";

class SpawnerTest : public ::testing::Test {
protected:
    // No kit main behaviour in these scenes: the kit never reports, and the
    // tests set each target's status themselves.
    void SetUp() override {
        engine::Engine::Reset();
        kit::Kit::Reset();
    }
    void TearDown() override {
        // A logged error fails the test, whichever test it is. Warnings are let through here and
        // compared by the tests that care about them.
        for (const auto& e : engine::Debug::Entries())
            EXPECT_NE(e.level, engine::LogLevel::Error) << e.text;
        engine::Engine::Reset();
    }

    // ASSERT needs a function returning void and leaves just this function, so after a failed
    // search for the spawner the test body would still go on.
    void Load(const std::string& spawnerFields) {
        engine::SceneLoader::LoadText(SceneText(spawnerFields), "spawner.json");
        spawner = engine::Object::FindObjectOfType<TargetContentSpawner>();
        ASSERT_TRUE(spawner);
        // These follow the scene, not the spawner's list: targets[i] is the object "Target<i>"
        // even when a test lists the targets in another way or leaves some out.
        for (int i = 0; i < 3; ++i) {
            auto go = engine::GameObject::Find("Target" + std::to_string(i));
            targets.push_back(go->GetComponent<kit::ImageTargetComponent>());
        }
    }

    // Sets each target's status from one digit, e.g. "030".
    void SetStatuses(const std::string& digits) {
        // Digit i goes to targets[i], so the string may have at most three digits. A shorter one
        // leaves the remaining targets as they were, and a target that has been destroyed is
        // skipped.
        for (std::size_t i = 0; i < digits.size(); ++i)
            if (targets[i]) targets[i]->ReportStatus(digits[i] - '0');
    }

    // The copies in the scene, "<prefab>@<target>" each, "-" for none;
    // "*" after a copy made in the frame just run.
    std::string Shown() {
        std::string shown;
        int copies = 0;
        // The search yields objects in the scene and not the prefabs themselves, which is why a
        // scene without a copy gives "-".
        for (const auto& go : engine::Object::FindObjectsOfType<engine::GameObject>()) {
            // Searching backwards from position 0 can match only at the start, so this keeps names
            // that begin with "Content".
            if (go->name().rfind("Content", 0) != 0) continue;
            ++copies;
            const auto parent = go->transform()->parent();
            // "Content" has 7 letters and "Target" 6, so the digits after them are taken: Content1
            // below Target2 would read "1@2". Taking a single character ignores anything that
            // follows the digit in the copy's name.
            shown += go->name().substr(7, 1) + "@" + (parent ? parent->name().substr(6) : std::string("root"));
            // The last id outlives frames with no copy, so content that was lost and found again
            // is marked as new. Each call updates the id, so Shown should run once per frame; a
            // second call would no longer give the "*".
            if (go->GetInstanceID() != lastCopyId) shown += "*";
            lastCopyId = go->GetInstanceID();
        }
        // In a frame that swaps content, the old copy must already be gone when the frame ends, or
        // it would be counted here beside the new one.
        EXPECT_LE(copies, 1) << "one copy at a time";
        if (copies == 1) {
            EXPECT_EQ(spawner->Instance()->GetInstanceID(), lastCopyId) << "the spawner holds the copy it shows";
        }
        return shown.empty() ? "-" : shown;
    }

    // The statuses are set before the frame because the spawner reads them while it runs, and the
    // scene is inspected afterwards. The result has one entry per frame.
    std::vector<std::string> Run(const std::vector<std::string>& frames) {
        std::vector<std::string> shown;
        for (const auto& digits : frames) {
            SetStatuses(digits);
            engine::Engine::RunFrame();
            shown.push_back(Shown());
        }
        return shown;
    }

    // Gives the warning texts in the order they were logged, so a warning repeated in each frame
    // would show as several entries.
    static std::vector<std::string> Warnings() {
        std::vector<std::string> out;
        for (const auto& e : engine::Debug::Entries())
            if (e.level == engine::LogLevel::Warning) out.push_back(e.text);
        return out;
    }

    engine::Ref<TargetContentSpawner> spawner;
    std::vector<engine::Ref<kit::ImageTargetComponent>> targets;
    // Starts at a value that differs from the first copy's id, so that copy gets its "*".
    std::int64_t lastCopyId = -1;
};

// The lists frames and shown must have the same length, since Run returns one entry per frame and
// the two are compared whole.
struct SpawnCase {
    const char* name;
    const char* fields;               // the spawner's lists
    std::vector<std::string> frames;  // the targets' statuses in each frame
    std::vector<std::string> shown;   // after each frame (see Shown)
};

// GoogleTest finds this by the type of its argument and prints the case's name in failure
// messages, so it has to stay in the same namespace as SpawnCase.
void PrintTo(const SpawnCase& c, std::ostream* os) { *os << c.name; }

class Frames : public SpawnerTest, public ::testing::WithParamInterface<SpawnCase> {};

// First means lowest in the spawner's list, not first seen: after "030" shows content 1, "330"
// brings content 0 back although target 1 is still visible.
TEST_P(Frames, ShowsTheContentOfTheFirstVisibleTarget) {
    const auto& c = GetParam();
    Load(c.fields);
    EXPECT_EQ(Run(c.frames), c.shown);
    // Empty or unset lists, a none target and a clamped index are ordinary situations and must
    // pass without a warning.
    EXPECT_EQ(Warnings(), std::vector<std::string>{});
}

// With two prefabs the highest usable index is 1, so target 2 is clamped from 2 to 1.
const char* const kTwoPrefabs = R"({ "targets": [ {"ref": "t0"}, {"ref": "t1"}, {"ref": "t2"} ],
                                      "prefabs": [ {"ref": "p0"}, {"ref": "p1"} ] })";

// Statuses 2, 3 and 4 count as visible; 0, 1 and 5 do not. In the clamped case "003" finds target
// 2, clamps to 1 and hangs the copy below target 1, which is not visible itself; "030" then gives
// the same index, so the copy is kept. In the last case Target1 is entry 0 of the list, so "033"
// shows prefab 0 below it.
INSTANTIATE_TEST_SUITE_P(
    Spawner, Frames,
    ::testing::Values(
        SpawnCase{"NothingVisible", kAllThree, {"000", "100", "050"}, {"-", "-", "-"}},
        SpawnCase{"EachVisibleStatus", kAllThree, {"200", "000", "030", "000", "004"}, {"0@0*", "-", "1@1*", "-", "2@2*"}},
        // The copy stays while its target stays visible, whatever the others do.
        SpawnCase{"KeptWhileVisible", kAllThree, {"300", "300", "330", "203"}, {"0@0*", "0@0", "0@0", "0@0"}},
        SpawnCase{"LostThenFoundAgain", kAllThree, {"300", "000", "300"}, {"0@0*", "-", "0@0*"}},
        // Target 0 lost while 1 stays: swapped within one frame.
        SpawnCase{"SwappedInTheSameFrame", kAllThree, {"330", "030", "330"}, {"0@0*", "1@1*", "0@0*"}},
        // Three targets, two prefabs: target 2 shows prefab 1, below target 1.
        SpawnCase{"IndexClampedIntoThePrefabs", kTwoPrefabs, {"003", "030", "003"}, {"1@1*", "1@1", "1@1"}},
        SpawnCase{"NoPrefabs", R"({ "targets": [ {"ref": "t0"} ], "prefabs": [] })", {"300", "300", "000"},
                  {"-", "-", "-"}},
        SpawnCase{"ListsNotSet", "{}", {"333", "000"}, {"-", "-"}},
        // A target entry that is none counts as not visible.
        SpawnCase{"NoneTarget",
                  R"({ "targets": [ null, {"ref": "t1"} ], "prefabs": [ {"ref": "p0"}, {"ref": "p1"} ] })",
                  {"300", "330", "030"}, {"-", "1@1*", "1@1"}},
        // More prefabs than targets: only the targets' indices are shown.
        SpawnCase{"FewerTargetsThanPrefabs", R"({ "targets": [ {"ref": "t1"} ], "prefabs": [
                      {"ref": "p0"}, {"ref": "p1"}, {"ref": "p2"} ] })",
                  {"033", "000"}, {"0@1*", "-"}}),
    [](const ::testing::TestParamInfo<SpawnCase>& param) { return std::string(param.param.name); });

// The spawner's step clears even when there is nothing to clear, so the second "000" in a row
// counts again. A change that skips empty clearings would alter these numbers.
TEST_F(SpawnerTest, AskForACollectionAtEveryClearing) {
    Load(kAllThree);
    const struct {
        const char* statuses;
        int collections;  // asked for in that frame
    } frames[] = {
        {"000", 1}, {"000", 1},  // nothing visible: one per frame
        {"300", 1},              // the clearing before the first copy
        {"300", 0}, {"330", 0},  // the same copy stays
        {"030", 1},              // swapped
        {"000", 1}, {"000", 1},
    };
    for (const auto& f : frames) {
        // The counter keeps adding up over the whole test, so each frame is judged by the
        // difference.
        const int before = spawner->GarbageCollections();
        SetStatuses(f.statuses);
        engine::Engine::RunFrame();
        EXPECT_EQ(spawner->GarbageCollections() - before, f.collections) << f.statuses;
    }
}

TEST_F(SpawnerTest, TheCopyStartsAtTheOriginAndThenFollowsItsTarget) {
    Load(kAllThree);
    // Target 1 is used because it is both moved and turned, at (0, 0, 2) with 30 degrees about x,
    // so an inherited pose would be visible in the checks.
    SetStatuses("030");
    engine::Engine::RunFrame();
    auto copy = spawner->Instance();
    ASSERT_TRUE(copy);
    auto target = targets[1]->transform();
    EXPECT_EQ(copy->transform()->parent(), target);

    // Converting between world and local poses costs a little float precision, hence a tolerance
    // instead of equality.
    const auto near = [](engine::Vector3 a, engine::Vector3 b) { return engine::Vector3::Distance(a, b) < 1e-4f; };
    // This is the world position. A copy with a local position of zero would stand at its target,
    // (0, 0, 2), and fail.
    EXPECT_TRUE(near(copy->transform()->position(), engine::Vector3::zero()))
        << "not the prefab's position, not the target's";
    EXPECT_TRUE(near(copy->transform()->forward(), engine::Vector3::forward()));

    // The copy keeps its offset from the target, so moving the target by (1, 2, 3) takes the copy
    // from the origin to (1, 2, 3).
    target->set_position(target->position() + engine::Vector3{1, 2, 3});
    EXPECT_TRUE(near(copy->transform()->position(), {1, 2, 3}));
    // The copy faced straight ahead in the world while its target was turned by 30 degrees, so its
    // local rotation is -30 degrees about x. With the target at identity that local rotation
    // becomes the world rotation.
    target->set_rotation(engine::Quaternion::identity());
    EXPECT_TRUE(near(copy->transform()->forward(), engine::Quaternion::Euler(-30, 0, 0) * engine::Vector3::forward()))
        << "the copy turns with its target";
}

TEST_F(SpawnerTest, ANonePrefabShowsNothingAndSaysSoOnce) {
    Load(R"({ "targets": [ {"ref": "t0"}, {"ref": "t1"} ], "prefabs": [ {"ref": "p0"}, null ] })");
    // Target 1 stays visible for three frames, yet a single warning is expected, so the missing
    // prefab must not be tried anew each frame. The fourth frame shows that the spawner still
    // works for target 0.
    EXPECT_EQ(Run({"030", "030", "030", "330"}), (std::vector<std::string>{"-", "-", "-", "0@0*"}));
    EXPECT_EQ(Warnings(), std::vector<std::string>{
                              "TargetContentSpawner on \"Spawner\": no prefab for target 1; nothing is shown"});
}

TEST_F(SpawnerTest, ADestroyedTargetCountsAsNotVisibleAndTakesItsCopyAlong) {
    Load(kAllThree);
    EXPECT_EQ(Run({"300"}), std::vector<std::string>{"0@0*"});
    // The copy is a child of this object and goes with it. The destroy is carried out when the
    // next frame runs; after that SetStatuses passes over the dead target and its digit has no
    // effect.
    engine::Object::Destroy(targets[0]->gameObject());
    EXPECT_EQ(Run({"000", "030"}), (std::vector<std::string>{"-", "1@1*"}));
}

TEST_F(SpawnerTest, ShowRefusesAnIndexWithoutATargetBeforeChangingAnything) {
    Load(R"({ "targets": [ {"ref": "t0"}, {"ref": "t1"} ],
              "prefabs": [ {"ref": "p0"}, {"ref": "p1"}, {"ref": "p2"} ] })");
    // Show is called directly, without a frame and with no target visible: it takes an index and
    // does not look at the statuses.
    spawner->Show(-4);  // clamped to 0
    EXPECT_EQ(spawner->CurrentIndex(), 0);
    const auto copy = spawner->Instance();
    ASSERT_TRUE(copy);

    // The clamp goes by the three prefabs, so 9 becomes 2, but the list of targets ends at 1. The
    // refusal has to come before the old copy is cleared.
    spawner->Show(9);  // clamped to 2, which names no target
    EXPECT_EQ(spawner->CurrentIndex(), 0);
    EXPECT_EQ(spawner->Instance(), copy);
    // A destroy takes effect only when a frame runs, so the comparison just above could not yet
    // tell whether the old copy had been given up.
    SetStatuses("300");          // so that the frame's own step keeps copy 0
    engine::Engine::RunFrame();  // carries out requested destroys
    EXPECT_TRUE(copy) << "the shown copy is kept";
    // The "*" is there because this is the first call of Shown in the test, not because the copy
    // was made in this frame.
    EXPECT_EQ(Shown(), "0@0*");
    EXPECT_EQ(Warnings(), std::vector<std::string>{
                              "TargetContentSpawner on \"Spawner\": no target for content 2; nothing changed"});
}

// No frame has run, so the single collection comes from this call alone. An index of -1 stands for
// nothing shown.
TEST_F(SpawnerTest, ClearCurrentWithNothingShownOnlyResetsTheIndex) {
    Load(kAllThree);
    spawner->ClearCurrent();
    EXPECT_EQ(spawner->CurrentIndex(), -1);
    EXPECT_EQ(spawner->Instance(), nullptr);
    EXPECT_EQ(spawner->GarbageCollections(), 1);
}

TEST_F(SpawnerTest, TheListsAreSavedWithTheSceneButNotPublic) {
    const auto* type = engine::TypeRegistry::Instance().Find("TargetContentSpawner");
    ASSERT_NE(type, nullptr);
    const struct {
        const char* field;
        const char* element;
    } cases[] = {{"targets", "ImageTargetComponent"}, {"prefabs", "GameObject"}};
    for (const auto& c : cases) {
        // These names are also the keys used in the scene text above; a renamed field would no
        // longer match the scenes that set it.
        const auto* field = engine::TypeRegistry::Instance().FindField(*type, c.field);
        ASSERT_NE(field, nullptr) << c.field;
        EXPECT_EQ(field->kind, engine::FieldKind::Array) << c.field;
        EXPECT_EQ(field->elementKind, engine::FieldKind::SceneReference) << c.field;
        EXPECT_EQ(field->referencedType, c.element) << c.field;
        EXPECT_FALSE(field->isPublic) << c.field;
        EXPECT_TRUE(field->saved) << c.field;
        EXPECT_FALSE(field->hideInInspector) << c.field;
    }
    // The index and the copy belong to the running scene. Leaving them out of the registry keeps
    // them from being saved and loaded with it.
    for (const char* other : {"currentIndex", "instance"})
        EXPECT_EQ(engine::TypeRegistry::Instance().FindField(*type, other), nullptr) << other;
}

}  // namespace
