#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/Application.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"
#include "tests/platform/engine/EngineTestSupport.h"
#include "tests/platform/engine/TempResources.h"

namespace enginetest {
namespace {

using namespace engine;

// The numbers must match the EnumNames list in Probe's registration, as a scene may give a mode by
// name or by number.
enum class Mode { Off = 0, Once = 1, Always = 2 };

// Test component with fields of many kinds: plain values, an enum, vectors, resources, references
// to objects and components, and arrays. A member can be set from a scene only if it is also
// registered below under the key the scene uses.
class Probe : public ScriptBehaviour {
public:
    int count = 0;
    float ratio = 0;
    bool flag = false;
    std::string path;
    Mode mode = Mode::Off;
    Vector3 offset;
    Color tint;
    Ref<Texture2D> picture;
    Ref<TextAsset> text;
    Ref<GameObject> target;
    Ref<Probe> peer;
    Ref<Transform> anchor;
    std::vector<Ref<GameObject>> prefabs;
    std::vector<int> numbers;
    Ref<Texture2D> keyframe;  // saved, hidden
    int scratch = 0;          // not saved

    // Writes the name of the owning object, not of the type, so a Probe on the object "Root" gives
    // "Root.Awake".
    void Awake() override { Journal().push_back(name() + ".Awake"); }
};

class Root : public ScriptBehaviour {};
class Companion : public ScriptBehaviour {};

// Runs during static initialisation. The strings are the keys used in scene files and error
// messages, so renaming one breaks the scenes below even if the member keeps its name.
const Registrar<Probe> kProbe("Probe", [](TypeBuilder<Probe>& t) {
    t.Field("count", &Probe::count);
    t.Field("ratio", &Probe::ratio);
    t.Field("flag", &Probe::flag, FieldOptions().Tooltip("Set flag on start?"));
    t.Field("path", &Probe::path);
    t.Field("mode", &Probe::mode, FieldOptions().EnumNames({{"Off", 0}, {"Once", 1}, {"Always", 2}}));
    t.Field("offset", &Probe::offset);
    t.Field("tint", &Probe::tint);
    t.Field("picture", &Probe::picture);
    t.Field("text", &Probe::text);
    t.Field("target", &Probe::target);
    t.Field("peer", &Probe::peer);
    t.Field("anchor", &Probe::anchor);
    t.Field("prefabs", &Probe::prefabs, FieldOptions().Saved());
    t.Field("numbers", &Probe::numbers);
    // Saved() keeps a field in the scene format while marking it as not public; the metadata test
    // checks both. NonPublic() alone, as on scratch, leaves the field out, and a scene that sets
    // it is refused.
    t.Field("keyframe", &Probe::keyframe, FieldOptions().Saved().HideInInspector());
    t.Field("scratch", &Probe::scratch, FieldOptions().NonPublic());
});
const Registrar<Companion> kCompanion("Companion");
// A Root component needs a Companion on the same object. The good scene lists both, which tests
// that the loader doesn't end up with two.
const Registrar<Root> kRoot("Root", [](TypeBuilder<Root>& t) { t.Requires<Companion>(); });

class SceneLoaderTest : public EngineTest {
protected:
    // The base set-up runs first, then the two files the scenes refer to are written. The bad
    // scenes use them too: "Texts/Info" exists, but it is no texture.
    void SetUp() override {
        EngineTest::SetUp();
        resources.Png("Textures/Pic", 4, 2);
        resources.Text("Texts/Info", "hello");
    }
    TempResources resources;
};

// The root's Probe refers to "plane" and "card", both defined further down, so references can't
// depend on the order of objects in the file. The mode appears by name on the root and by number
// on the plane, and the plane is inactive to test what loading and Awake do with it.
constexpr const char* kGoodScene = R"({
  "objects": [
    { "name": "Root", "id": "root", "tag": "Respawn", "layer": 3,
      "transform": { "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2] },
      "components": [
        { "type": "Root" },
        { "type": "Companion", "enabled": false },
        { "type": "Probe", "fields": {
            "count": 4, "ratio": 0.5, "flag": true, "path": "Videos/a.mp4", "mode": "Always",
            "offset": [1, 0, -1], "tint": [1, 0.5, 0], "picture": "Textures/Pic", "text": "Texts/Info",
            "target": {"ref": "plane"}, "peer": {"ref": "plane"}, "anchor": {"ref": "plane"},
            "prefabs": [{"ref": "card"}], "numbers": [3, 1, 2], "keyframe": null } }
      ],
      "children": [
        { "name": "Plane", "id": "plane", "active": false,
          "components": [ { "type": "Probe", "fields": { "mode": 1 } },
                          { "type": "BoxCollider", "fields": { "size": [10, 0, 10] } },
                          { "type": "Renderer", "fields": { "mesh": "Plane", "mainTexture": "Textures/Pic",
                                                            "mainTextureScale": [-1, 1] } } ] }
      ] }
  ],
  "prefabs": [
    { "name": "Card", "id": "card", "components": [ { "type": "Probe", "fields": { "count": 9 } } ] }
  ]
})";

TEST_F(SceneLoaderTest, LoadsObjectsComponentsAndFields) {
    SceneLoader::LoadText(kGoodScene, "good.json");
    EXPECT_TRUE(Journal().empty()) << "nothing runs while loading";

    auto root = GameObject::Find("Root");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->tag(), "Respawn");
    EXPECT_EQ(root->layer(), 3);
    EXPECT_EQ(root->transform()->localPosition(), (Vector3{1, 2, 3}));
    // A turn of 90 degrees about y takes forward from +z to +x.
    EXPECT_NEAR(root->transform()->forward().x, 1.0f, 1e-5f);
    EXPECT_EQ(root->GetComponents<Companion>().size(), 1u) << "the required component is the listed one";
    // The listed entry's "enabled": false has to reach the single Companion, whether or not Root
    // had already brought it in.
    EXPECT_FALSE(root->GetComponent<Companion>()->enabled());

    auto probe = root->GetComponent<Probe>();
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->count, 4);
    EXPECT_EQ(probe->ratio, 0.5f);
    EXPECT_TRUE(probe->flag);
    EXPECT_EQ(probe->path, "Videos/a.mp4");
    EXPECT_EQ(probe->mode, Mode::Always);
    EXPECT_EQ(probe->offset, (Vector3{1, 0, -1}));
    // The scene gives three numbers for the colour; alpha is filled in as 1.
    EXPECT_EQ(probe->tint, (Color{1, 0.5f, 0, 1}));
    ASSERT_TRUE(probe->picture);
    EXPECT_EQ(probe->picture->width(), 4);
    EXPECT_EQ(probe->picture->height(), 2);
    EXPECT_EQ(probe->text->text(), "hello");
    auto plane = root->transform()->Find("Plane");
    ASSERT_TRUE(plane);
    EXPECT_FALSE(plane->gameObject()->activeSelf());
    // All three fields hold the same {"ref": "plane"}. The field's type decides what it becomes:
    // the object itself, its Probe or its Transform.
    EXPECT_TRUE(probe->target == plane->gameObject());
    EXPECT_TRUE(probe->peer == plane->GetComponent<Probe>());
    EXPECT_TRUE(probe->anchor == plane);
    EXPECT_EQ(probe->numbers, (std::vector<int>{3, 1, 2}));
    EXPECT_TRUE(probe->keyframe == nullptr);
    EXPECT_EQ(plane->GetComponent<Probe>()->mode, Mode::Once);
    EXPECT_EQ(plane->GetComponent<BoxCollider>()->size(), (Vector3{10, 0, 10}));
    auto renderer = plane->GetComponent<Renderer>();
    EXPECT_EQ(renderer->mesh(), MeshKind::Plane);
    // Both fields name "Textures/Pic" and must share one texture object, not two equal copies.
    EXPECT_TRUE(renderer->material()->mainTexture() == probe->picture);
    EXPECT_EQ(renderer->material()->mainTextureScale(), (Vector2{-1, 1}));

    ASSERT_EQ(probe->prefabs.size(), 1u);
    auto card = probe->prefabs[0];
    EXPECT_TRUE(card->isPrefab());
    EXPECT_FALSE(card->activeInHierarchy());
    EXPECT_TRUE(GameObject::Find("Card") == nullptr) << "prefabs are not in the scene";
    // Three Probes exist at this point: on the root, on the inactive plane and on the prefab card.
    // The search leaves out the last two.
    EXPECT_EQ(Object::FindObjectsOfType<Probe>().size(), 1u) << "only the active root's probe";

    // The journal was empty after loading, so this frame is what wakes the root's Probe. The plane
    // and the card stay silent.
    Engine::RunFrame();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Root.Awake"})) << "Awake in the first frame, active objects only";

    // The copy keeps the prefab's count of 9 but, unlike the prefab, is active in the scene.
    auto copy = Object::Instantiate(card);
    EXPECT_EQ(copy->GetComponent<Probe>()->count, 9);
    EXPECT_TRUE(copy->activeInHierarchy());
}

TEST_F(SceneLoaderTest, FieldMetadataIsKept) {
    const TypeInfo* type = TypeRegistry::Instance().Find("Probe");
    ASSERT_NE(type, nullptr);
    const FieldInfo* keyframe = TypeRegistry::Instance().FindField(*type, "keyframe");
    ASSERT_NE(keyframe, nullptr);
    EXPECT_TRUE(keyframe->serialized());
    // This is about the registered flag: the C++ member is public, but Saved() marks the field as
    // not public.
    EXPECT_FALSE(keyframe->isPublic);
    EXPECT_TRUE(keyframe->hideInInspector);
    EXPECT_EQ(keyframe->kind, FieldKind::Resource);
    EXPECT_EQ(TypeRegistry::Instance().FindField(*type, "flag")->tooltip, "Set flag on start?");
    EXPECT_FALSE(TypeRegistry::Instance().FindField(*type, "scratch")->serialized());
    // For an array field the element kind tells what its entries are, here references to objects.
    EXPECT_EQ(TypeRegistry::Instance().FindField(*type, "prefabs")->elementKind, FieldKind::SceneReference);
}

// One refused scene. The message is compared in full, so a change to the loader's wording or path
// format must be repeated in the table.
struct BadScene {
    const char* name;
    const char* json;
    const char* message;
};

class BadScenes : public SceneLoaderTest, public ::testing::WithParamInterface<BadScene> {};

TEST_P(BadScenes, AreRefusedWithOneMessageAndLeaveNothingBehind) {
    // The count is compared with the state before loading, so the test doesn't assume that the
    // scene starts empty.
    const auto before = Object::FindObjectsOfType<GameObject>().size();
    try {
        SceneLoader::LoadText(GetParam().json, "bad.json");
        FAIL() << "accepted";
    } catch (const SceneError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
    EXPECT_EQ(Object::FindObjectsOfType<GameObject>().size(), before);
    EXPECT_TRUE(Object::FindObjectsOfType<Probe>().empty());
    // A Probe left over from the failed load would wake in this frame and write to the journal.
    Engine::RunFrame();
    EXPECT_TRUE(Journal().empty()) << "nothing ran";
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadScenes,
    ::testing::Values(
        BadScene{"NotAnObject", "[1, 2]", "bad.json: the scene must be a JSON object"},
        BadScene{"UnknownTopKey", R"({"objects": [], "scenes": []})", "bad.json: scenes: unknown key"},
        BadScene{"UnknownObjectKey", R"({"objects": [{"name": "A", "colour": 1}]})",
                 "bad.json: objects[0].colour: unknown key"},
        BadScene{"MissingName", R"({"objects": [{"id": "a"}]})", "bad.json: objects[0]: missing key \"name\""},
        BadScene{"UnknownType", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
                 "bad.json: objects[0].components[0].type: unknown component type \"Nope\""},
        BadScene{"UnknownField",
                 R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"cuont": 1}}]}]})",
                 "bad.json: objects[0].components[0].fields.cuont: unknown field of Probe"},
        BadScene{"FieldNotSaved",
                 R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"scratch": 1}}]}]})",
                 "bad.json: objects[0].components[0].fields.scratch: field is not saved with the scene"},
        BadScene{"WrongValueType",
                 R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"flag": 1}}]}]})",
                 "bad.json: objects[0].components[0].fields.flag: expected a bool"},
        BadScene{"FloatForInt",
                 R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"count": 1.5}}]}]})",
                 "bad.json: objects[0].components[0].fields.count: expected an integer"},
        BadScene{"BadEnumName",
                 R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"mode": "Never"}}]}]})",
                 "bad.json: objects[0].components[0].fields.mode: unknown enum value \"Never\""},
        BadScene{"ShortVector",
                 R"({"objects": [{"name": "A", "transform": {"position": [1, 2]}}]})",
                 "bad.json: objects[0].transform.position: expected an array of 3 numbers"},
        BadScene{"BadArrayElement",
                 R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"numbers": [1, "2"]}}]}]})",
                 "bad.json: objects[0].components[0].fields.numbers[1]: expected an integer"},
        BadScene{"DanglingReference",
                 R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"target": {"ref": "ghost"}}}]}]})",
                 "bad.json: objects[0].components[0].fields.target: no object with id \"ghost\""},
        BadScene{"ReferenceWithoutComponent",
                 R"({"objects": [{"name": "A", "id": "a", "children": [{"name": "B", "components": [{"type": "Probe", "fields": {"peer": {"ref": "a"}}}]}]}]})",
                 "bad.json: objects[0].children[0].components[0].fields.peer: object \"a\" has no Probe"},
        BadScene{"DuplicateId", R"({"objects": [{"name": "A", "id": "x"}, {"name": "B", "id": "x"}]})",
                 "bad.json: objects[1].id: duplicate id \"x\""},
        BadScene{"MissingResource",
                 R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"picture": "Textures/None"}}]}]})",
                 "bad.json: objects[0].components[0].fields.picture: no resource \"Textures/None\" of type Texture2D"},
        BadScene{"ResourceOfOtherType",
                 R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"picture": "Texts/Info"}}]}]})",
                 "bad.json: objects[0].components[0].fields.picture: no resource \"Texts/Info\" of type Texture2D"},
        BadScene{"ResourceOutsideTheFolder",
                 R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"text": "../secret"}}]}]})",
                 "bad.json: objects[0].components[0].fields.text: resource \"../secret\" refused: the path must stay "
                 "inside the resource folder"},
        BadScene{"EnabledOnTransformlessType",
                 R"({"objects": [{"name": "A", "components": [{"type": "Transform", "enabled": true}]}]})",
                 "bad.json: objects[0].components[0].enabled: Transform has no enabled flag"},
        BadScene{"LayerOutOfRange", R"({"objects": [{"name": "A", "layer": 32}]})",
                 "bad.json: objects[0].layer: expected an integer 0-31, got 32"},
        // Numbers beyond what their field holds are refused with the value as written.
        BadScene{"LayerAboveTheLargestInteger", R"({"objects": [{"name": "A", "layer": 18446744073709551615}]})",
                 "bad.json: objects[0].layer: expected an integer 0-31, got 18446744073709551615"},
        BadScene{"IntAboveItsType",
                 R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"count": 18446744073709551615}}]}]})",
                 "bad.json: objects[0].components[0].fields.count: expected an integer from -2147483648 to 2147483647, "
                 "got 18446744073709551615"},
        BadScene{"IntBelowItsType",
                 R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"count": -2147483649}}]}]})",
                 "bad.json: objects[0].components[0].fields.count: expected an integer from -2147483648 to 2147483647, "
                 "got -2147483649"},
        BadScene{"FloatAboveItsType",
                 R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"ratio": 1e300}}]}]})",
                 "bad.json: objects[0].components[0].fields.ratio: the number 1e+300 is out of range for a float"},
        BadScene{"VectorElementAboveItsType", R"({"objects": [{"name": "A", "transform": {"scale": [1, -1e39, 1]}}]})",
                 "bad.json: objects[0].transform.scale: the number -1e+39 is out of range for a float"},
        BadScene{"NumberAboveAnyDouble",
                 R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"numbers": [1, 1e400]}}]}]})",
                 "bad.json: objects[0].components[0].fields.numbers[1]: the number 1e400 is out of range"},
        BadScene{"EnumNumberOutsideItsNames",
                 R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"mode": 99}}]}]})",
                 "bad.json: objects[0].components[0].fields.mode: expected one of Off (0), Once (1), Always (2), got 99"},
        BadScene{"EnumNumberBelowItsNames",
                 R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"mode": -1}}]}]})",
                 "bad.json: objects[0].components[0].fields.mode: expected one of Off (0), Once (1), Always (2), got -1"},
        BadScene{"FaultInASecondObject",
                 R"({"objects": [{"name": "A", "components": [{"type": "Probe"}]}, {"name": "B", "active": "yes"}]})",
                 "bad.json: objects[1].active: expected a bool"}),
    [](const ::testing::TestParamInfo<BadScene>& param) { return std::string(param.param.name); });

TEST_F(SceneLoaderTest, BadJsonIsRefusedWithItsPosition) {
    try {
        SceneLoader::LoadText("{\"objects\": [", "broken.json");
        FAIL() << "accepted";
    } catch (const SceneError& e) {
        const std::string message = e.what();
        // rfind with position 0 can only match at the start, so this is a prefix test. The rest of
        // the message is left open.
        EXPECT_EQ(message.rfind("broken.json: bad JSON: ", 0), 0u) << message;
    }
}

TEST_F(SceneLoaderTest, LoadFileNamesTheFile) {
    const auto file = resources.root() / "scene.json";
    std::ofstream(file) << R"({"objects": [{"name": "A", "layer": "x"}]})";
    EXPECT_THROW(
        {
            try {
                SceneLoader::LoadFile(file);
            } catch (const SceneError& e) {
                EXPECT_EQ(e.what(), file.string() + ": objects[0].layer: expected an integer 0-31");
                throw;
            }
        },
        SceneError);
    EXPECT_THROW(SceneLoader::LoadFile(resources.root() / "missing.json"), SceneError);
}

TEST_F(SceneLoaderTest, FirstSceneReloadsAtTheEndOfTheFrame) {
    const auto file = resources.root() / "first.json";
    std::ofstream(file) << R"({"objects": [{"name": "Only", "components": [{"type": "Probe"}]}]})";
    Engine::SetFirstScene(file.string());
    Engine::LoadFirstScene();
    // This handle is kept across the reload; afterwards it must read as null, although the new
    // scene has an object of the same name.
    auto before = GameObject::Find("Only");
    Engine::RunFrame();
    // Level 0 stands for the first scene set above. The frame that follows carries out the reload.
    Application::LoadLevel(0);
    Engine::RunFrame();
    EXPECT_TRUE(before == nullptr);
    auto after = GameObject::Find("Only");
    EXPECT_TRUE(after);
    // Exactly one Probe means the new scene replaced the old one and wasn't added to it.
    EXPECT_EQ(Object::FindObjectsOfType<Probe>().size(), 1u);
}

}  // namespace
}  // namespace enginetest
