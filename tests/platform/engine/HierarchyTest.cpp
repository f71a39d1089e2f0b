// Deep hierarchies: the scene file's nesting limit, walks over chains far
// deeper than that limit (built at run time) without exhausting the stack,
// and a frame whose cost does not grow with the depth of its objects.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/ObjectStore.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"
#include "tests/platform/engine/EngineTestSupport.h"

namespace enginetest {
namespace {

using namespace engine;

class Climber : public ScriptBehaviour {
public:
    static int& updates() {
        static int count = 0;
        return count;
    }
    void Update() override { ++updates(); }
};
const Registrar<Climber> kClimber("Climber");

int LiveGameObjects() {
    int count = 0;
    for (const auto& object : ObjectStore::All())
        if (std::dynamic_pointer_cast<GameObject>(object)) ++count;
    return count;
}

// A scene whose `list` holds one chain of `levels` objects, each the only
// child of the one before; every object carries a Climber.
std::string ChainScene(const std::string& list, int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i)
        text += R"({"name": "L)" + std::to_string(i + 1) + R"(", "components": [{"type": "Climber"}], "children": [)";
    for (int i = 0; i < levels; ++i) text += "]}";
    return "{\"" + list + "\": [" + text + "]}";
}

// objects[0].children[0]...: the place of the object at `level`.
std::string PlaceOfLevel(const std::string& list, int level) {
    std::string place = list + "[0]";
    for (int i = 1; i < level; ++i) place += ".children[0]";
    return place;
}

struct DepthCase {
    const char* name;
    const char* list;  // "objects" or "prefabs"
    int levels;
};

class SceneDepth : public EngineTest, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(SceneDepth, WithinTheLimitLoadsAndRunsElseIsRefusedAtThePlace) {
    const DepthCase& c = GetParam();
    const std::string scene = ChainScene(c.list, c.levels);
    Climber::updates() = 0;
    if (c.levels <= SceneLoader::kMaxLevels) {
        ASSERT_NO_THROW(SceneLoader::LoadText(scene, "deep.json"));
        Engine::RunFrame();
        EXPECT_EQ(LiveGameObjects(), c.levels);
        const bool prefab = std::string(c.list) == "prefabs";
        EXPECT_EQ(Climber::updates(), prefab ? 0 : c.levels);
        EXPECT_EQ(static_cast<bool>(GameObject::Find("L" + std::to_string(c.levels))), !prefab);
        return;
    }
    try {
        SceneLoader::LoadText(scene, "deep.json");
        FAIL() << "a chain of " << c.levels << " levels was accepted";
    } catch (const SceneError& e) {
        const std::string expected = "deep.json: " + PlaceOfLevel(c.list, SceneLoader::kMaxLevels + 1) +
                                     ": children nest too deep (at most " +
                                     std::to_string(SceneLoader::kMaxLevels) + " levels of objects)";
        EXPECT_EQ(e.what(), expected);
    }
    EXPECT_EQ(LiveGameObjects(), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, SceneDepth,
                         ::testing::Values(DepthCase{"one_level", "objects", 1},
                                           DepthCase{"at_the_limit", "objects", SceneLoader::kMaxLevels},
                                           DepthCase{"prefab_at_the_limit", "prefabs", SceneLoader::kMaxLevels},
                                           DepthCase{"one_past_the_limit", "objects", SceneLoader::kMaxLevels + 1},
                                           DepthCase{"prefab_past_the_limit", "prefabs", SceneLoader::kMaxLevels + 1},
                                           DepthCase{"twenty_thousand", "objects", 20000}),
                         [](const ::testing::TestParamInfo<DepthCase>& p) { return std::string(p.param.name); });

// `levels` objects, each the only child of the one before; the root first.
std::vector<Ref<GameObject>> BuildChain(int levels, const std::string& prefix) {
    std::vector<Ref<GameObject>> chain;
    for (int i = 0; i < levels; ++i) {
        auto go = GameObject::Create(prefix + std::to_string(i));
        go->AddComponent<Climber>();
        go->transform()->set_localPosition({1, 0, 0});
        if (!chain.empty()) go->transform()->SetParent(chain.back()->transform(), false);
        chain.push_back(go);
    }
    return chain;
}

// Far deeper than a scene file may nest: scripts can build such chains.
constexpr int kRunTimeLevels = 50000;

TEST_F(EngineTest, EveryWalkOverAVeryDeepChainKeepsToTheStack) {
    const auto chain = BuildChain(kRunTimeLevels, "C");
    const auto& leaf = chain.back();
    Engine::RunFrame();  // Awake, Start and Update of every object, and the finds they use

    EXPECT_FLOAT_EQ(leaf->transform()->position().x, static_cast<float>(kRunTimeLevels));
    EXPECT_FLOAT_EQ(leaf->transform()->localToWorldMatrix().MultiplyPoint3x4({}).x,
                    static_cast<float>(kRunTimeLevels));
    EXPECT_FLOAT_EQ(leaf->transform()->lossyScale().y, 1.0f);
    EXPECT_FLOAT_EQ(leaf->transform()->rotation().w, 1.0f);
    EXPECT_EQ(leaf->transform()->root(), chain.front()->transform());
    EXPECT_TRUE(leaf->transform()->IsChildOf(chain.front()->transform()));
    EXPECT_EQ(chain.front()->GetComponentsInChildren<Climber>().size(), static_cast<std::size_t>(kRunTimeLevels));
    EXPECT_EQ(GameObject::Find(leaf->name()), leaf);

    chain.front()->SetActive(false);
    EXPECT_FALSE(leaf->activeInHierarchy());
    EXPECT_TRUE(Object::FindObjectsOfType<Climber>().empty());
    chain.front()->SetActive(true);
    EXPECT_TRUE(leaf->activeInHierarchy());

    // The leaf below itself is refused; the root below the leaf too.
    leaf->transform()->SetParent(leaf->transform());
    chain.front()->transform()->SetParent(leaf->transform());
    EXPECT_EQ(ErrorLines().size(), 2u);
    EXPECT_EQ(chain.front()->transform()->parent(), nullptr);

    const auto copy = Object::Instantiate(chain.front());
    EXPECT_EQ(LiveGameObjects(), 2 * kRunTimeLevels);
    EXPECT_EQ(copy->GetComponentsInChildren<Climber>().size(), static_cast<std::size_t>(kRunTimeLevels));

    Object::DestroyImmediate(chain.front());
    Object::Destroy(copy);
    Engine::RunFrame();
    EXPECT_EQ(LiveGameObjects(), 0);
}

TEST_F(EngineTest, HierarchyActivityFollowsFlagsParentsAndPrefabs) {
    auto root = GameObject::Create("Root");
    auto middle = GameObject::Create("Middle");
    auto leaf = GameObject::Create("Leaf");
    middle->transform()->SetParent(root->transform());
    leaf->transform()->SetParent(middle->transform());

    middle->SetActive(false);
    EXPECT_TRUE(root->activeInHierarchy());
    EXPECT_FALSE(leaf->activeInHierarchy());
    leaf->transform()->SetParent(root->transform());  // out from under the inactive one
    EXPECT_TRUE(leaf->activeInHierarchy());
    leaf->transform()->SetParent(middle->transform());
    EXPECT_FALSE(leaf->activeInHierarchy());
    middle->SetActive(true);
    EXPECT_TRUE(leaf->activeInHierarchy());

    ObjectStore::SetPrefab(*root.weak().lock(), true);
    EXPECT_FALSE(leaf->activeInHierarchy());
    ObjectStore::SetPrefab(*root.weak().lock(), false);
    EXPECT_TRUE(leaf->activeInHierarchy());

    Object::DestroyImmediate(middle);
    EXPECT_EQ(leaf, nullptr);
    EXPECT_TRUE(root->activeInHierarchy());
}

// The cheapest of a few frames, in milliseconds: robust to a busy machine.
double CheapestFrameMs() {
    double best = 1e9;
    for (int i = 0; i < 5; ++i) {
        const auto begin = std::chrono::steady_clock::now();
        Engine::RunFrame();
        best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
    }
    return best;
}

class Seeker : public ScriptBehaviour {
public:
    void Update() override { found = Object::FindObjectsOfType<Climber>().size(); }
    std::size_t found = 0;
};

TEST_F(EngineTest, AFrameCostsTheSameForADeepChainAsForAFlatSceneOfItsSize) {
    constexpr int kObjects = 2000;
    auto seeker = GameObject::Create("Seeker")->AddComponent<Seeker>();
    for (int i = 0; i < kObjects; ++i) GameObject::Create("F" + std::to_string(i))->AddComponent<Climber>();
    Engine::RunFrame();
    const double flat = CheapestFrameMs();
    ASSERT_EQ(seeker->found, static_cast<std::size_t>(kObjects));

    Engine::Reset();
    seeker = GameObject::Create("Seeker")->AddComponent<Seeker>();
    BuildChain(kObjects, "D");
    Engine::RunFrame();
    const double deep = CheapestFrameMs();
    ASSERT_EQ(seeker->found, static_cast<std::size_t>(kObjects));

    // Walking up the chain for each object costs about a thousand times more.
    EXPECT_LT(deep, 4 * flat + 5) << "flat " << flat << " ms, deep chain " << deep << " ms";
}

}  // namespace
}  // namespace enginetest
