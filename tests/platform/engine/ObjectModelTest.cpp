/*
 * Checks the object model: lifetime and handles, lookup by type, tag and path, the transform tree,
 * required components and copying with Instantiate. Handles are the common thread, since a
 * destroyed object is seen through its Ref turning into none, and a copy is judged by which object
 * its Refs lead to. The small behaviours at the top are registered under test names, which gives
 * the engine the fields and requirements it needs for copying and for adding by name. Refused
 * operations are read back as error lines, while misuse of a none handle shows as an exception.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Collider.h"
#include "platform/engine/Object.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"
#include "tests/platform/engine/EngineTestSupport.h"

namespace enginetest {
namespace {

using namespace engine;

class Holder : public ScriptBehaviour {
public:
    int count = 0;
    float speed = 0;
    std::string label;
    Ref<GameObject> other;
    Ref<Transform> pivot;
    std::vector<Ref<Renderer>> renderers;
    // Registered below as NonPublic, so a copy made by Instantiate starts with this 7 and not with
    // the source's value.
    int notSaved = 7;
};

class Needy : public ScriptBehaviour {};
class Helper : public ScriptBehaviour {
public:
    void Awake() override { Journal().push_back("Helper.Awake"); }
};

// C++ cannot list a class's members at run time, so the fields are named here for Instantiate to
// copy. The registrars are namespace-scope objects built once, while SetUp resets the engine for
// each test, so registrations have to outlast a reset.
const Registrar<Holder> kHolder("TestHolder", [](TypeBuilder<Holder>& t) {
    t.Field("count", &Holder::count);
    t.Field("speed", &Holder::speed);
    t.Field("label", &Holder::label);
    t.Field("other", &Holder::other);
    t.Field("pivot", &Holder::pivot);
    t.Field("renderers", &Holder::renderers);
    t.Field("notSaved", &Holder::notSaved, FieldOptions().NonPublic());
});
const Registrar<Helper> kHelper("TestHelper");
// Adding a Needy brings a Helper along when the object has none yet.
const Registrar<Needy> kNeedy("TestNeedy", [](TypeBuilder<Needy>& t) { t.Requires<Helper>(); });
const Registrar<Recorder> kRecorder("TestRecorder");

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class ObjectModelTest : public EngineTest {};

TEST_F(ObjectModelTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    auto go = GameObject::Create("Doomed");
    auto component = go->AddComponent<Recorder>();
    Ref<Object> heldAsObject = component;
    // Asks for destruction in the kit step; the main queue step later in the same frame must still
    // find the component alive. The hooks hold copies of the handles, and those copies do not keep
    // the object alive past the frame.
    Engine::SetHook(FrameHook::KitUpdate, [go] { Object::Destroy(go); });
    Engine::SetHook(FrameHook::MainQueue, [component] {
        EXPECT_TRUE(component) << "still alive until the end of the frame";
    });
    Engine::RunFrame();
    EXPECT_TRUE(go == nullptr);
    EXPECT_TRUE(component == nullptr);
    // A handle of a base type turns into none together with the others, and using a dead handle
    // through the arrow throws instead of reaching the object.
    EXPECT_TRUE(heldAsObject == nullptr);
    EXPECT_FALSE(static_cast<bool>(component));
    EXPECT_THROW(component->enabled(), NullReferenceException);
    EXPECT_THROW(go->name(), NullReferenceException);
}

TEST_F(ObjectModelTest, DestroyImmediateIsAtOnceAndSendsOnDestroy) {
    auto go = GameObject::Create("Now");
    auto child = GameObject::Create("Child");
    child->transform()->SetParent(go->transform());
    auto recorder = child->AddComponent<Recorder>();
    Object::DestroyImmediate(go);
    EXPECT_TRUE(go == nullptr);
    EXPECT_TRUE(child == nullptr) << "children go with their parent";
    EXPECT_TRUE(recorder == nullptr);
    // The child alone carries a Recorder, so this entry shows that destruction walks down the tree
    // and that the name can still be read during OnDestroy.
    EXPECT_EQ(Only("OnDestroy"), (std::vector<std::string>{"Child.OnDestroy"}));
}

TEST_F(ObjectModelTest, DestroyingAComponentLeavesTheObject) {
    auto go = GameObject::Create("Keeper");
    auto recorder = go->AddComponent<Recorder>();
    Object::DestroyImmediate(recorder);
    EXPECT_TRUE(go);
    EXPECT_TRUE(go->GetComponent<Recorder>() == nullptr);
    // The one component left is the Transform.
    EXPECT_EQ(go->components().size(), 1u);
}

TEST_F(ObjectModelTest, TransformCannotBeDestroyedAlone) {
    auto go = GameObject::Create("Solid");
    // Refused with an error line and no exception; the Transform goes only together with its
    // object.
    Object::DestroyImmediate(go->transform());
    EXPECT_TRUE(go->transform());
    EXPECT_EQ(ErrorLines().size(), 1u);
}

TEST_F(ObjectModelTest, SelfDestructionInsideAMethodIsSafe) {
    struct Suicidal : ScriptBehaviour {
        void Update() override {
            DestroyImmediate(gameObject());
            // The call goes through this and not through a Ref, so no none check stops it after
            // the destruction.
            Journal().push_back(name());  // the object is dead but its memory is held for this call
        }
    };
    auto go = GameObject::Create("Self");
    go->AddComponent<Suicidal>();
    Engine::RunFrames(2);
    EXPECT_TRUE(go == nullptr);
    // Two frames ran but there is one entry: the destroyed behaviour gets no second Update.
    EXPECT_EQ(Journal().size(), 1u);
}

TEST_F(ObjectModelTest, NoneHandlesCompareEqualAndThrow) {
    Ref<GameObject> none;
    EXPECT_TRUE(none == nullptr);
    EXPECT_THROW(none->SetActive(true), NullReferenceException);
    auto a = GameObject::Create("A");
    auto b = GameObject::Create("B");
    // Live handles compare by object, and the handle's type plays no part. Once both objects are
    // destroyed the same comparison turns true, so equality of dead handles says nothing about
    // what they once pointed to.
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a == Ref<Object>(a));
    Object::DestroyImmediate(a);
    Object::DestroyImmediate(b);
    EXPECT_TRUE(a == b) << "two destroyed objects are both none";
}

TEST_F(ObjectModelTest, CastsFollowTheClassLibrary) {
    auto go = GameObject::Create("Cast");
    Ref<Object> asObject = go->AddComponent<Recorder>();
    EXPECT_TRUE(asObject.As<Recorder>());
    // As answers a wrong type with none, while Cast throws. A none handle passes through Cast as
    // none, since there is no object that could have the wrong type.
    EXPECT_TRUE(asObject.As<Renderer>() == nullptr);
    EXPECT_THROW(asObject.Cast<Renderer>(), InvalidCastException);
    EXPECT_TRUE(Ref<Object>().Cast<Renderer>() == nullptr);
}

TEST_F(ObjectModelTest, FindObjectsOfTypeIsInCreationOrderAndSkipsInactive) {
    auto first = GameObject::Create("First");
    auto hidden = GameObject::Create("Hidden");
    auto second = GameObject::Create("Second");
    // Added to Second before First, so that the order of components differs from the order of
    // objects. First is disabled and still counts; Hidden is inactive and does not.
    second->AddComponent<Recorder>();
    first->AddComponent<Recorder>()->set_enabled(false);
    hidden->AddComponent<Recorder>();
    hidden->SetActive(false);
    std::vector<std::string> names;
    for (const auto& r : Object::FindObjectsOfType<Recorder>()) names.push_back(r->name());
    // Second's component was created before First's.
    EXPECT_EQ(names, (std::vector<std::string>{"Second", "First"}));
    EXPECT_EQ(Object::FindObjectOfType<Recorder>()->name(), "Second");
    EXPECT_TRUE(Object::FindObjectOfType<BoxCollider>() == nullptr);
}

TEST_F(ObjectModelTest, FindWithTagGivesTheFirstActiveObject) {
    auto off = GameObject::Create("Off");
    off->set_tag("MainCamera");
    off->SetActive(false);
    auto on = GameObject::Create("On");
    on->set_tag("MainCamera");
    GameObject::Create("Other")->set_tag("MainCamera");
    // Off was created first but is inactive, and Other is active but came later, so On is the one
    // expected.
    EXPECT_TRUE(GameObject::FindWithTag("MainCamera") == on);
    EXPECT_TRUE(GameObject::FindWithTag("Nothing") == nullptr);
}

TEST_F(ObjectModelTest, ComponentsBelowAnObjectLeaveOutInactiveBranches) {
    // root
    //  +- a (Renderer)
    //  |   +- a1 (Renderer)
    //  +- b inactive (Renderer)
    //  |   +- b1 (Renderer)
    //  +- c (Renderer, disabled)
    auto make = [](const char* name, const Ref<GameObject>& parent) {
        auto go = GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent->transform());
        go->AddComponent<Renderer>();
        return go;
    };
    auto root = GameObject::Create("root");
    auto a = make("a", root);
    make("a1", a);
    auto b = make("b", root);
    make("b1", b);
    auto c = make("c", root);
    c->GetComponent<Renderer>()->set_enabled(false);
    // Done after the tree is built: b1 stays active by its own flag and is left out only because
    // of its parent.
    b->SetActive(false);

    auto names = [](const std::vector<Ref<Renderer>>& list) {
        std::vector<std::string> out;
        for (const auto& r : list) out.push_back(r->name());
        return out;
    };
    // The walk is depth first with a parent ahead of its children, so a1 comes before c. A
    // disabled renderer such as c is still listed; passing true brings in the inactive branch at
    // its place in the tree.
    EXPECT_EQ(names(root->GetComponentsInChildren<Renderer>()), (std::vector<std::string>{"a", "a1", "c"}));
    EXPECT_EQ(names(root->GetComponentsInChildren<Renderer>(true)),
              (std::vector<std::string>{"a", "a1", "b", "b1", "c"}));
    // The object the search starts from is tested as well, so an inactive start gives an empty
    // list.
    EXPECT_TRUE(b->GetComponentsInChildren<Renderer>().empty());
}

TEST_F(ObjectModelTest, ActiveInHierarchyFollowsParents) {
    auto parent = GameObject::Create("P");
    auto child = GameObject::Create("C");
    child->transform()->SetParent(parent->transform());
    parent->SetActive(false);
    // activeSelf is the object's own flag and does not change with the parent; activeInHierarchy
    // takes the parent into account.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    EXPECT_TRUE(child->activeInHierarchy());
}

TEST_F(ObjectModelTest, SetParentKeepsTheWorldPose) {
    auto parent = GameObject::Create("Parent");
    parent->transform()->set_position({1, 2, 3});
    parent->transform()->set_rotation(Quaternion::Euler(0, 90, 0));
    parent->transform()->set_localScale({2, 2, 2});
    auto child = GameObject::Create("Child");
    child->transform()->set_position({4, 0, 0});
    child->transform()->set_rotation(Quaternion::Euler(30, 0, 0));

    // Keeping the world pose means working out new local values: a world scale of 1 under a parent
    // scaled by 2 becomes 0.5, and the parent's offset and 90 degree turn are cancelled in the
    // same way.
    child->transform()->SetParent(parent->transform(), true);
    ExpectNear(child->transform()->position(), {4, 0, 0});
    ExpectNear(child->transform()->forward(), Quaternion::Euler(30, 0, 0) * Vector3::forward());
    ExpectNear(child->transform()->lossyScale(), {1, 1, 1});
    ExpectNear(child->transform()->localScale(), {0.5f, 0.5f, 0.5f});

    auto other = GameObject::Create("Other");
    other->transform()->set_localPosition({1, 0, 0});
    // With false the local values stay and the world pose follows from them: (1, 0, 0) is scaled
    // to (2, 0, 0), turned to (0, 0, -2), and adding the parent's (1, 2, 3) gives (1, 2, 1).
    other->transform()->SetParent(parent->transform(), false);
    ExpectNear(other->transform()->localPosition(), {1, 0, 0});
    // Rotated 90 degrees about Y and scaled 2: local +X becomes world -Z * 2.
    ExpectNear(other->transform()->position(), {1, 2, 1});
}

TEST_F(ObjectModelTest, SetParentRefusesCycles) {
    auto a = GameObject::Create("A");
    auto b = GameObject::Create("B");
    b->transform()->SetParent(a->transform());
    // This would make b both child and parent of a, and a walk up the parents would not end. The
    // call is refused with one error line and a stays a root.
    a->transform()->SetParent(b->transform());
    EXPECT_TRUE(a->transform()->parent() == nullptr);
    EXPECT_EQ(ErrorLines().size(), 1u);
}

TEST_F(ObjectModelTest, ChildrenKeepOrderAndAreFoundByName) {
    auto root = GameObject::Create("Root");
    for (const char* name : {"one", "two", "three"}) {
        auto go = GameObject::Create(name);
        go->transform()->SetParent(root->transform());
    }
    auto deep = GameObject::Create("deep");
    deep->transform()->SetParent(root->transform()->Find("two"));
    EXPECT_EQ(root->transform()->childCount(), 3);
    EXPECT_EQ(root->transform()->GetChild(2)->name(), "three");
    // Three children give the indexes 0 to 2; 3 and -1 are the nearest values outside.
    EXPECT_THROW(root->transform()->GetChild(3), IndexOutOfRangeException);
    EXPECT_THROW(root->transform()->GetChild(-1), IndexOutOfRangeException);
    EXPECT_TRUE(root->transform()->Find("two/deep") == deep->transform());
    EXPECT_TRUE(root->transform()->Find("deep") == nullptr) << "only direct children by plain name";
    EXPECT_TRUE(root->transform()->Find("missing") == nullptr);
    // Re-parenting moves a child to the end of its new parent.
    root->transform()->Find("one")->SetParent(root->transform());
    // The order was one, two, three and is now two, three, one, even though the parent stayed the
    // same.
    EXPECT_EQ(root->transform()->GetChild(2)->name(), "one");
}

TEST_F(ObjectModelTest, RequiredComponentsAreAddedFirst) {
    auto go = GameObject::Create("Needs");
    auto needy = go->AddComponent<Needy>();
    ASSERT_TRUE(needy);
    EXPECT_TRUE(go->GetComponent<Helper>());
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Helper.Awake"}));
    // A second Needy is accepted and finds the Helper already there. Adding by registered name
    // honours the requirement too, and an unknown name gives none instead of an exception.
    go->AddComponent<Needy>();
    EXPECT_EQ(go->GetComponents<Helper>().size(), 1u) << "a present requirement is not added again";
    auto byName = GameObject::Create("ByName")->AddComponent("TestNeedy");
    EXPECT_TRUE(byName->GetComponent<Helper>());
    EXPECT_TRUE(GameObject::Create("Bad")->AddComponent("NoSuchType") == nullptr);
}

TEST_F(ObjectModelTest, InstantiateCopiesFieldsAndRedirectsInnerReferences) {
    auto prefab = GameObject::Create("Card");
    prefab->set_tag("Content");
    prefab->set_layer(5);
    auto face = GameObject::Create("Face");
    face->transform()->SetParent(prefab->transform());
    face->transform()->set_localPosition({0, 1, 0});
    auto faceRenderer = face->AddComponent<Renderer>();
    faceRenderer->set_mesh(MeshKind::Quad);
    faceRenderer->set_enabled(false);
    faceRenderer->material()->set_mainTextureScale({-1, 1});
    auto outside = GameObject::Create("Outside");

    auto holder = prefab->AddComponent<Holder>();
    // The values differ from the class defaults, so a field missed by the copy would show.
    // notSaved is set to 99 for the opposite reason: finding 7 in the copy proves that it was not
    // carried over.
    holder->count = 3;
    holder->speed = 1.5f;
    holder->label = "hello";
    // This object lies outside the prefab's tree, while the pivot and the renderer list point into
    // it. The copy must keep the first reference and redirect the other two.
    holder->other = outside;
    holder->pivot = face->transform();
    holder->renderers = {faceRenderer};
    holder->notSaved = 99;
    holder->set_enabled(false);

    // The given pose goes to the root of the copy; Face keeps its local position of (0, 1, 0)
    // below it.
    auto copy = Object::Instantiate(prefab, {5, 0, 0}, Quaternion::identity());
    EXPECT_EQ(copy->name(), "Card(Clone)");
    EXPECT_EQ(copy->tag(), "Content");
    EXPECT_EQ(copy->layer(), 5);
    ExpectNear(copy->transform()->position(), {5, 0, 0});
    auto copiedHolder = copy->GetComponent<Holder>();
    ASSERT_TRUE(copiedHolder);
    EXPECT_FALSE(copiedHolder == holder);
    EXPECT_EQ(copiedHolder->count, 3);
    EXPECT_EQ(copiedHolder->speed, 1.5f);
    EXPECT_EQ(copiedHolder->label, "hello");
    EXPECT_FALSE(copiedHolder->enabled());
    EXPECT_EQ(copiedHolder->notSaved, 7) << "fields that are not saved keep their initial value";
    EXPECT_TRUE(copiedHolder->other == outside) << "references out of the tree stay";
    auto copiedFace = copy->transform()->Find("Face");
    ASSERT_TRUE(copiedFace);
    EXPECT_TRUE(copiedHolder->pivot == copiedFace) << "references into the tree follow the copy";
    ASSERT_EQ(copiedHolder->renderers.size(), 1u);
    // References inside a vector are redirected element by element, just like a single one.
    EXPECT_TRUE(copiedHolder->renderers[0] == copiedFace->GetComponent<Renderer>());
    auto copiedRenderer = copiedFace->GetComponent<Renderer>();
    EXPECT_EQ(copiedRenderer->mesh(), MeshKind::Quad);
    EXPECT_FALSE(copiedRenderer->enabled());
    // The copy gets a material object of its own, with the values taken over, as the texture scale
    // below shows.
    EXPECT_FALSE(copiedRenderer->material() == faceRenderer->material()) << "each renderer owns its material";
    EXPECT_EQ(copiedRenderer->material()->mainTextureScale(), (Vector2{-1, 1}));
    ExpectNear(copiedFace->localPosition(), {0, 1, 0});
}

TEST_F(ObjectModelTest, InstantiateAwakesTheCopyAtOnce) {
    auto prefab = GameObject::Create("Proto");
    prefab->AddComponent<Recorder>();
    // Drops the Awake that the prefab itself got from AddComponent, leaving what Instantiate
    // causes.
    Journal().clear();
    auto copy = Object::Instantiate(prefab);
    // Recorder reads the name at the moment Awake runs, so the copy must already carry its (Clone)
    // suffix by then.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Proto(Clone).Awake"}));
    EXPECT_THROW(Object::Instantiate(Ref<GameObject>()), NullReferenceException);
}

}  // namespace
}  // namespace enginetest
