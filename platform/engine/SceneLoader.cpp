#include "platform/engine/SceneLoader.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/engine/JsonText.h"
#include "platform/engine/LocalFiles.h"
#include "platform/engine/ObjectStore.h"
#include "platform/engine/Printable.h"
#include "platform/engine/Resources.h"
#include "platform/engine/TypeRegistry.h"

namespace engine {

namespace {

using nlohmann::json;

class Fault {
public:
    Fault(std::string source) : source_(std::move(source)) {}
    [[noreturn]] void Throw(const std::string& path, const std::string& problem) const {
        // Keys and values of the file are quoted: a NUL in them would cut the message short.
        throw SceneError(Printable(source_ + ": " + (path.empty() ? "" : path + ": ") + problem));
    }

private:
    std::string source_;
};

using IdMap = std::map<std::string, Ref<GameObject>>;

// A FieldReader over one JSON value, reporting faults with its path.
class JsonFieldReader : public FieldReader {
public:
    // Only the path is copied. The JSON value, the fault and the id map are held by reference and
    // must outlive the reader.
    JsonFieldReader(const json& value, std::string path, const Fault& fault, const IdMap& ids)
        : value_(value), path_(std::move(path)), fault_(fault), ids_(ids) {}

    int Int() override {
        if (!value_.is_number_integer()) Fail("expected an integer");
        if (!IntegerWithin(value_, INT32_MIN, INT32_MAX))
            Fail("expected an integer from " + std::to_string(INT32_MIN) + " to " + std::to_string(INT32_MAX) +
                 ", got " + value_.dump());
        return value_.get<int>();
    }
    float Float() override {
        if (!value_.is_number()) Fail("expected a number");
        return AsFloat(value_);
    }
    bool Bool() override {
        if (!value_.is_boolean()) Fail("expected a bool");
        return value_.get<bool>();
    }
    std::string String() override {
        if (!value_.is_string()) Fail("expected a string");
        return value_.get<std::string>();
    }
    int Enum(const std::vector<std::pair<std::string, int>>& names) override {
        if (value_.is_number_integer()) {
            const int number = Int();
            if (names.empty()) return number;
            for (const auto& [n, v] : names)
                if (v == number) return v;
            Fail("expected one of " + NamesAndNumbers(names) + ", got " + value_.dump());
        }
        if (value_.is_string()) {
            const auto name = value_.get<std::string>();
            for (const auto& [n, v] : names)
                if (n == name) return v;
            Fail("unknown enum value \"" + name + "\"");
        }
        Fail("expected an enum value (integer or name)");
    }
    Vector2 ReadVector2() override {
        const auto v = Numbers(2, 2, "expected an array of 2 numbers");
        return {v[0], v[1]};
    }
    Vector3 ReadVector3() override {
        const auto v = Numbers(3, 3, "expected an array of 3 numbers");
        return {v[0], v[1], v[2]};
    }
    Color ReadColor() override {
        const auto v = Numbers(3, 4, "expected an array of 3 or 4 numbers (r, g, b, a)");
        return {v[0], v[1], v[2], v.size() == 4 ? v[3] : 1.0f};
    }
    Rect ReadRect() override {
        const auto v = Numbers(4, 4, "expected an array of 4 numbers (x, y, width, height)");
        return {v[0], v[1], v[2], v[3]};
    }
    Ref<Object> Resource(const std::function<bool(const Object&)>& accepts, const char* typeName) override {
        if (value_.is_null()) return {};
        if (!value_.is_string()) Fail(std::string("expected a resource path (") + typeName + ") or null");
        const auto path = value_.get<std::string>();
        auto found = Resources::LoadMatching(path, accepts);
        if (found) return found;
        const std::string refusal = Resources::Refusal(path);
        if (!refusal.empty()) Fail("resource \"" + path + "\" refused: " + refusal);
        Fail("no resource \"" + path + "\" of type " + typeName);
    }
    Ref<Object> SceneReference(const std::function<Ref<Object>(const Ref<GameObject>&)>& pick,
                               const char* typeName) override {
        if (value_.is_null()) return {};
        if (!value_.is_object() || value_.size() != 1 || !value_.contains("ref") || !value_["ref"].is_string())
            Fail(std::string("expected {\"ref\": \"<object id>\"} (") + typeName + ") or null");
        const auto id = value_["ref"].get<std::string>();
        auto it = ids_.find(id);
        if (it == ids_.end()) Fail("no object with id \"" + id + "\"");
        auto picked = pick(it->second);
        if (!picked) Fail("object \"" + id + "\" has no " + typeName);
        return picked;
    }
    std::size_t ArraySize() override {
        if (!value_.is_array()) Fail("expected an array");
        return value_.size();
    }
    FieldReader& Element(std::size_t index) override {
        element_ = std::make_unique<JsonFieldReader>(value_.at(index), path_ + "[" + std::to_string(index) + "]",
                                                     fault_, ids_);
        return *element_;
    }

private:
    [[noreturn]] void Fail(const std::string& problem) const { fault_.Throw(path_, problem); }

    std::vector<float> Numbers(std::size_t min, std::size_t max, const char* problem) const {
        if (!value_.is_array() || value_.size() < min || value_.size() > max) Fail(problem);
        std::vector<float> out;
        for (const auto& e : value_) {
            if (!e.is_number()) Fail(problem);
            out.push_back(AsFloat(e));
        }
        return out;
    }

    // A float field cannot hold a larger number: converting one would be undefined.
    float AsFloat(const json& number) const {
        const double v = number.get<double>();
        if (!(std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max())))
            Fail("the number " + number.dump() + " is out of range for a float");
        return static_cast<float>(v);
    }

    static std::string NamesAndNumbers(const std::vector<std::pair<std::string, int>>& names) {
        std::string out;
        for (const auto& [n, v] : names) out += (out.empty() ? "" : ", ") + n + " (" + std::to_string(v) + ")";
        return out;
    }

    const json& value_;
    std::string path_;
    const Fault& fault_;
    const IdMap& ids_;
    std::unique_ptr<JsonFieldReader> element_;
};

struct PendingObject {
    const json* spec;
    std::string path;
    Ref<Transform> parent;
    int level;
};

// Field values waiting for the second pass. `fields` points into the parsed document, which must
// stay alive and unchanged until ApplyFields has run.
struct PendingFields {
    Ref<Component> component;
    const TypeInfo* type;
    const json* fields;
    std::string path;
};

class Builder {
public:
    explicit Builder(const Fault& fault) : fault_(fault) {}

    void Build(const json& root) {
        if (!root.is_object()) fault_.Throw("", "the scene must be a JSON object");
        CheckKeys(root, "", {"objects", "prefabs"});
        BuildList(root, "objects", false);
        BuildList(root, "prefabs", true);
        // Runs after both lists, so objects can refer to prefabs and prefabs to objects, in any
        // order.
        for (const auto& pending : pending_) ApplyFields(pending);
    }

    void Rollback() {
        // Only objects without a parent are in roots_; their children go with them. No OnDestroy
        // is sent, as these objects were built with Awake deferred.
        for (const auto& root : roots_) ObjectStore::DestroyNow(root, false);
    }

private:
    void CheckKeys(const json& object, const std::string& path, const std::set<std::string>& allowed) const {
        // Unknown keys are faults, so a misspelt "postion" is reported instead of being silently
        // ignored.
        for (const auto& [key, value] : object.items())
            if (allowed.count(key) == 0) fault_.Throw(Join(path, key), "unknown key");
    }

    static std::string Join(const std::string& path, const std::string& key) {
        return path.empty() ? key : path + "." + key;
    }

    void BuildList(const json& root, const char* key, bool prefab) {
        if (!root.contains(key)) return;
        const json& list = root[key];
        if (!list.is_array()) fault_.Throw(key, "expected an array of objects");
        for (std::size_t i = 0; i < list.size(); ++i) {
            // Depth first through a work list, not recursion, so that deep
            // nesting cannot exhaust the stack: an object, then its children.
            std::vector<PendingObject> pending{{&list[i], std::string(key) + "[" + std::to_string(i) + "]", {}, 1}};
            Ref<GameObject> top;
            while (!pending.empty()) {
                PendingObject next = std::move(pending.back());
                pending.pop_back();
                auto go = BuildObject(*next.spec, next.path, next.parent, next.level, pending);
                if (!top) top = go;
            }
            if (prefab) ObjectStore::SetPrefab(*top.weak().lock(), true);
        }
    }

    // Fetches a member and checks its type with the given json test, such as is_string. The key
    // must exist, so callers check optional keys with contains() first. The result refers into the
    // document and is not a copy.
    const json& Member(const json& object, const std::string& path, const char* key, bool (json::*is)() const,
                       const char* expected) const {
        const json& v = object[key];
        if (!(v.*is)()) fault_.Throw(Join(path, key), expected);
        return v;
    }

    // `level` is 1 for an entry of "objects" or "prefabs", 2 for its children,
    // ...; the children are left in `pending`, the first one last.
    Ref<GameObject> BuildObject(const json& spec, const std::string& path, const Ref<Transform>& parent, int level,
                                std::vector<PendingObject>& pending) {
        if (level > SceneLoader::kMaxLevels)
            fault_.Throw(path, "children nest too deep (at most " + std::to_string(SceneLoader::kMaxLevels) +
                                   " levels of objects)");
        if (!spec.is_object()) fault_.Throw(path, "expected an object");
        CheckKeys(spec, path, {"name", "id", "tag", "layer", "active", "transform", "components", "children"});
        if (!spec.contains("name")) fault_.Throw(path, "missing key \"name\"");
        const auto name = Member(spec, path, "name", &json::is_string, "expected a string").get<std::string>();

        auto go = GameObject::Create(name);
        if (!parent) roots_.push_back(go);  // so that a fault below still removes it
        else go->transform()->SetParent(parent, false);

        if (spec.contains("id")) {
            const auto id = Member(spec, path, "id", &json::is_string, "expected a string").get<std::string>();
            if (!ids_.emplace(id, go).second) fault_.Throw(Join(path, "id"), "duplicate id \"" + id + "\"");
        }
        if (spec.contains("tag"))
            go->set_tag(Member(spec, path, "tag", &json::is_string, "expected a string").get<std::string>());
        if (spec.contains("layer")) {
            const auto& layer = Member(spec, path, "layer", &json::is_number_integer, "expected an integer 0-31");
            if (!IntegerWithin(layer, 0, 31))
                fault_.Throw(Join(path, "layer"), "expected an integer 0-31, got " + layer.dump());
            go->set_layer(layer.get<int>());
        }
        if (spec.contains("active"))
            go->SetActive(Member(spec, path, "active", &json::is_boolean, "expected a bool").get<bool>());
        if (spec.contains("transform")) ApplyTransform(spec["transform"], Join(path, "transform"), go);
        if (spec.contains("components")) {
            const auto& list = Member(spec, path, "components", &json::is_array, "expected an array");
            std::set<const void*> claimed;
            for (std::size_t i = 0; i < list.size(); ++i)
                AddComponent(list[i], Join(path, "components") + "[" + std::to_string(i) + "]", go, claimed);
        }
        if (spec.contains("children")) {
            const auto& list = Member(spec, path, "children", &json::is_array, "expected an array");
            for (std::size_t i = list.size(); i-- > 0;)
                pending.push_back({&list[i], Join(path, "children") + "[" + std::to_string(i) + "]", go->transform(),
                                   level + 1});
        }
        return go;
    }

    void ApplyTransform(const json& spec, const std::string& path, const Ref<GameObject>& go) {
        if (!spec.is_object()) fault_.Throw(path, "expected an object");
        CheckKeys(spec, path, {"position", "rotation", "scale"});
        auto t = go->transform();
        // Values are local to the parent. Each is read by a short-lived reader whose path, such as
        // "objects[0].transform.position", ends up in the fault message.
        if (spec.contains("position"))
            t->set_localPosition(JsonFieldReader(spec["position"], Join(path, "position"), fault_, ids_).ReadVector3());
        if (spec.contains("rotation"))
            t->set_localEulerAngles(JsonFieldReader(spec["rotation"], Join(path, "rotation"), fault_, ids_).ReadVector3());
        if (spec.contains("scale"))
            t->set_localScale(JsonFieldReader(spec["scale"], Join(path, "scale"), fault_, ids_).ReadVector3());
    }

    void AddComponent(const json& spec, const std::string& path, const Ref<GameObject>& go,
                      std::set<const void*>& claimed) {
        if (!spec.is_object()) fault_.Throw(path, "expected an object");
        CheckKeys(spec, path, {"type", "enabled", "fields"});
        if (!spec.contains("type")) fault_.Throw(path, "missing key \"type\"");
        const auto typeName = Member(spec, path, "type", &json::is_string, "expected a string").get<std::string>();
        const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
        if (type == nullptr) fault_.Throw(Join(path, "type"), "unknown component type \"" + typeName + "\"");

        // Looks for a component that is already there before adding one. If an earlier entry
        // brought in a required component, the entry that describes it configures that one instead
        // of adding a second.
        Ref<Component> component = ClaimExisting(*type, go, claimed);
        if (!component) {
            // Checked only when nothing was claimed, so a type that cannot be created may still be
            // listed if the object already has it.
            if (!type->create) fault_.Throw(Join(path, "type"), "component type \"" + typeName + "\" is abstract");
            component = go->AddComponent(typeName);
        }
        // New components are recorded as well. Otherwise a second entry of the same type would
        // claim the one just made, and two listed components would become one.
        claimed.insert(component.Identity());

        if (spec.contains("enabled")) {
            const bool enabled = Member(spec, path, "enabled", &json::is_boolean, "expected a bool").get<bool>();
            // Tests whether there is a flag, not its value: a component that is disabled still has
            // one and passes.
            if (!EnabledOf(*component.weak().lock())) fault_.Throw(Join(path, "enabled"), typeName + " has no enabled flag");
            SetEnabledOf(*component.weak().lock(), enabled);
        }
        if (spec.contains("fields")) {
            const auto& fields = Member(spec, path, "fields", &json::is_object, "expected an object");
            // Only queued, because a field may refer to an object that is not built yet. `fields`
            // is a reference into the document, so its address stays good after this function
            // returns.
            pending_.push_back({component, type, &fields, Join(path, "fields")});
        }
    }

    // The transform, or a component added earlier because another one requires it.
    static Ref<Component> ClaimExisting(const TypeInfo& type, const Ref<GameObject>& go,
                                        const std::set<const void*>& claimed) {
        for (const auto& c : go->components()) {
            auto p = c.weak().lock();
            if (!p) continue;
            const Component& component = *p;
            if (std::type_index(typeid(component)) != type.type) continue;
            if (claimed.count(p.get()) == 0) return c;
        }
        return {};
    }

    void ApplyFields(const PendingFields& pending) {
        // Holds the component in memory while its fields are set.
        auto component = pending.component.weak().lock();
        for (const auto& [key, value] : pending.fields->items()) {
            const std::string path = Join(pending.path, key);
            const FieldInfo* field = TypeRegistry::Instance().FindField(*pending.type, key);
            // Three separate faults, from general to specific: the type has no such field, the
            // field is not saved with scenes, or it has no reader.
            if (field == nullptr) fault_.Throw(path, "unknown field of " + pending.type->name);
            if (!field->serialized()) fault_.Throw(path, "field is not saved with the scene");
            if (!field->read) fault_.Throw(path, "field cannot be set from the scene");
            JsonFieldReader reader(value, path, fault_, ids_);
            // The field's own reader asks for the kind of value it needs, and a mismatch is thrown
            // with this field's path.
            field->read(*component, reader);
        }
    }

    const Fault& fault_;
    IdMap ids_;
    std::vector<Ref<GameObject>> roots_;
    std::vector<PendingFields> pending_;
};

}  // namespace

void SceneLoader::LoadFile(const std::filesystem::path& file) {
    const std::string source = file.string();
    // Looked at before it is opened: opening a FIFO would block.
    const std::string notAFile = NotARegularFile(KindOfFile(file));
    if (!notAFile.empty()) throw SceneError(source + ": " + notAFile);
    std::ifstream in(file, std::ios::binary);
    if (!in) throw SceneError(source + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    LoadText(text.str(), source);
}

void SceneLoader::LoadText(const std::string& text, const std::string& sourceName) {
    const Fault fault(sourceName);
    json root;
    try {
        root = ParseJsonText(text);
    } catch (const json::exception& e) {  // a syntax fault, or any other fault of the JSON library
        fault.Throw("", std::string("bad JSON: ") + e.what());
    } catch (const JsonNumberOutOfRange& e) {
        fault.Throw(e.place(), "the number " + e.written() + " is out of range");
    }
    const bool wasDeferred = ObjectStore::AwakeDeferred();
    ObjectStore::SetAwakeDeferred(true);
    Builder builder(fault);
    try {
        builder.Build(root);
    } catch (...) {
        builder.Rollback();
        ObjectStore::SetAwakeDeferred(wasDeferred);
        throw;
    }
    ObjectStore::SetAwakeDeferred(wasDeferred);
}

}  // namespace engine
