#pragma once
// The engine's type registry: component classes by name, their scene fields
// with inspector metadata, and the components they require.
//
// A script class registers itself from its own .cpp with a static object:
//
//   namespace {
//   const engine::Registrar<VideoSurface> kRegistrar("VideoSurface", [](auto& t) {
//       t.Field("videoPath", &VideoSurface::videoPath);
//       t.Field("keyframe", &VideoSurface::keyframe,
//               engine::FieldOptions().Saved().HideInInspector());
//       t.Field("focusMode", &CameraSettings::focusMode,
//               engine::FieldOptions().Tooltip("What kind focus mode?"));
//       t.template Requires<InitErrorScreen>();   // adding this adds an InitErrorScreen
//       t.template Base<AppFlowController>();      // inherit the base class's fields
//   });
//   }
//
// Field types: int, float, bool, std::string, enums (scene value: integer,
// or a name from FieldOptions::enumNames), Vector2, Vector3, Color, Rect,
// Ref<T> (T a component or GameObject: a reference to an object of the
// scene or a prefab; any other engine object: a resource by path), and
// std::vector of any of those. Only saved fields (public, or non-public and
// marked saved) are set from the scene and copied by Instantiate.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace engine {

enum class FieldKind {
    Int, Float, Bool, String, Enum, Vector2, Vector3, Color, Rect,
    Resource, SceneReference, Array
};
const char* ToString(FieldKind kind);

// Per-field metadata, built by chaining:
//   engine::FieldOptions().Saved().HideInInspector().Tooltip("...")
struct FieldOptions {
    bool isPublic = true;          // public fields are saved with the scene
    bool saved = false;            // a non-public field marked as saved with the scene
    bool hideInInspector = false;  // saved, but not shown in the inspector
    std::string tooltip;
    std::vector<std::pair<std::string, int>> enumNames;  // names accepted for an enum value

    // A non-public field marked as saved with the scene.
    FieldOptions& Saved() { isPublic = false; saved = true; return *this; }
    // A non-public field that is not saved (registered for its metadata only).
    FieldOptions& NonPublic() { isPublic = false; return *this; }
    FieldOptions& HideInInspector() { hideInInspector = true; return *this; }
    FieldOptions& Tooltip(std::string text) { tooltip = std::move(text); return *this; }
    FieldOptions& EnumNames(std::vector<std::pair<std::string, int>> names) {
        enumNames = std::move(names);
        return *this;
    }
};

// Reads one scene value; the scene loader implements it over its JSON.
// Every method throws the loader's error (naming file and field path) when
// the value has the wrong type or cannot be resolved.
class FieldReader {
public:
    virtual ~FieldReader() = default;
    virtual int Int() = 0;
    virtual float Float() = 0;
    virtual bool Bool() = 0;
    virtual std::string String() = 0;
    virtual int Enum(const std::vector<std::pair<std::string, int>>& names) = 0;
    virtual Vector2 ReadVector2() = 0;
    virtual Vector3 ReadVector3() = 0;
    virtual Color ReadColor() = 0;
    virtual Rect ReadRect() = 0;
    // A resource path (or null for none); `accepts` tests the loaded object's type.
    virtual Ref<Object> Resource(const std::function<bool(const Object&)>& accepts,
                                 const char* typeName) = 0;
    // {"ref": "<object id>"} (or null for none); `pick` chooses the object or
    // its component; none from pick is an error.
    virtual Ref<Object> SceneReference(const std::function<Ref<Object>(const Ref<GameObject>&)>& pick,
                                       const char* typeName) = 0;
    virtual std::size_t ArraySize() = 0;
    virtual FieldReader& Element(std::size_t index) = 0;
};

// Maps objects of an Instantiate source tree to their copies.
class CloneMap {
public:
    virtual ~CloneMap() = default;
    // The copy of `original` when it lies in the copied tree, else `original`.
    virtual Ref<Object> Map(const Ref<Object>& original) const = 0;
};

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Int;
    FieldKind elementKind = FieldKind::Int;  // for arrays
    std::string referencedType;              // for references and resources
    bool isPublic = true;
    bool saved = false;
    bool hideInInspector = false;
    std::string tooltip;
    bool serialized() const { return isPublic || saved; }

    std::function<void(Component&, FieldReader&)> read;
    std::function<void(const Component& from, Component& to, const CloneMap&)> copy;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::shared_ptr<Component>()> create;  // empty for abstract types
    std::optional<std::type_index> base;                  // registered base whose fields are inherited
    std::vector<FieldInfo> fields;
    std::vector<std::type_index> requiredComponents;  // added first by AddComponent
};

class TypeRegistry {
public:
    static TypeRegistry& Instance();

    // Adds (or replaces, for the same name) a type.
    void Add(TypeInfo info);
    const TypeInfo* Find(const std::string& name) const;
    const TypeInfo* Find(const std::type_index& type) const;
    // This type's fields followed by those of its registered bases.
    std::vector<const FieldInfo*> FieldsOf(const TypeInfo& type) const;
    const FieldInfo* FindField(const TypeInfo& type, const std::string& field) const;
    // The registered name of the object's exact type, else a readable C++ name.
    std::string NameOf(const Object& object) const;
    std::vector<std::string> Names() const;

private:
    TypeRegistry();  // registers the engine's built-in component types
    std::map<std::string, TypeInfo> byName_;
    std::map<std::type_index, std::string> nameByType_;
};

class TypeRegistry;
// The registered name of a type, else its C++ class name without namespaces.
std::string DisplayTypeName(const std::type_info& type);

namespace detail {
void RegisterBuiltinTypes(TypeRegistry& registry);

template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type { using Element = T; };

template <class F>
struct FieldCodec {
    static FieldKind Kind() {
        if constexpr (std::is_same_v<F, bool>) return FieldKind::Bool;
        else if constexpr (std::is_enum_v<F>) return FieldKind::Enum;
        else if constexpr (std::is_integral_v<F>) return FieldKind::Int;
        else if constexpr (std::is_floating_point_v<F>) return FieldKind::Float;
        else if constexpr (std::is_same_v<F, std::string>) return FieldKind::String;
        else if constexpr (std::is_same_v<F, Vector2>) return FieldKind::Vector2;
        else if constexpr (std::is_same_v<F, Vector3>) return FieldKind::Vector3;
        else if constexpr (std::is_same_v<F, Color>) return FieldKind::Color;
        else if constexpr (std::is_same_v<F, Rect>) return FieldKind::Rect;
        else if constexpr (IsVector<F>::value) return FieldKind::Array;
        else if constexpr (IsRef<F>::value) {
            using T = typename IsRef<F>::Target;
            if constexpr (std::is_base_of_v<Component, T> || std::is_same_v<T, GameObject>)
                return FieldKind::SceneReference;
            else
                return FieldKind::Resource;
        } else {
            static_assert(sizeof(F) == 0, "this field type cannot be saved with the scene");
        }
    }

    static F Read(FieldReader& r, const FieldOptions& o, const std::string& typeName) {
        if constexpr (std::is_same_v<F, bool>) return r.Bool();
        else if constexpr (std::is_enum_v<F>) return static_cast<F>(r.Enum(o.enumNames));
        else if constexpr (std::is_integral_v<F>) return static_cast<F>(r.Int());
        else if constexpr (std::is_floating_point_v<F>) return static_cast<F>(r.Float());
        else if constexpr (std::is_same_v<F, std::string>) return r.String();
        else if constexpr (std::is_same_v<F, Vector2>) return r.ReadVector2();
        else if constexpr (std::is_same_v<F, Vector3>) return r.ReadVector3();
        else if constexpr (std::is_same_v<F, Color>) return r.ReadColor();
        else if constexpr (std::is_same_v<F, Rect>) return r.ReadRect();
        else if constexpr (IsVector<F>::value) {
            using E = typename IsVector<F>::Element;
            F out;
            const std::size_t n = r.ArraySize();
            for (std::size_t i = 0; i < n; ++i)
                out.push_back(FieldCodec<E>::Read(r.Element(i), o, typeName));
            return out;
        } else {
            using T = typename IsRef<F>::Target;
            (void)typeName;
            const std::string shown = DisplayTypeName(typeid(T));
            if constexpr (std::is_same_v<T, GameObject>) {
                return r.SceneReference([](const Ref<GameObject>& go) { return Ref<Object>(go); },
                                        shown.c_str()).template As<T>();
            } else if constexpr (std::is_base_of_v<Component, T>) {
                return r.SceneReference([](const Ref<GameObject>& go) {
                    return Ref<Object>(go ? go->template GetComponent<T>() : Ref<T>());
                }, shown.c_str()).template As<T>();
            } else {
                return r.Resource([](const Object& obj) { return dynamic_cast<const T*>(&obj) != nullptr; },
                                  shown.c_str()).template As<T>();
            }
        }
    }

    static void Remap(F& value, const CloneMap& map) {
        if constexpr (IsVector<F>::value) {
            for (auto& e : value) FieldCodec<typename IsVector<F>::Element>::Remap(e, map);
        } else if constexpr (IsRef<F>::value) {
            if (value) value = map.Map(Ref<Object>(value)).template As<typename IsRef<F>::Target>();
        }
    }
};

template <class F>
FieldKind ElementKindOf() {
    if constexpr (IsVector<F>::value) return FieldCodec<typename IsVector<F>::Element>::Kind();
    else return FieldCodec<F>::Kind();
}

}  // namespace detail

template <class C>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class F, class Owner>
    TypeBuilder& Field(std::string name, F Owner::*member, FieldOptions options = {}) {
        static_assert(std::is_base_of_v<Owner, C>, "the field must belong to the class or a base");
        FieldInfo f;
        f.name = std::move(name);
        f.kind = detail::FieldCodec<F>::Kind();
        f.elementKind = detail::ElementKindOf<F>();
        f.referencedType = ReferencedTypeName<F>();
        f.isPublic = options.isPublic;
        f.saved = options.saved;
        f.hideInInspector = options.hideInInspector;
        f.tooltip = options.tooltip;
        const std::string typeName = f.referencedType;
        f.read = [member, options, typeName](Component& c, FieldReader& r) {
            static_cast<C&>(c).*member = detail::FieldCodec<F>::Read(r, options, typeName);
        };
        f.copy = [member](const Component& from, Component& to, const CloneMap& map) {
            F value = static_cast<const C&>(from).*member;
            detail::FieldCodec<F>::Remap(value, map);
            static_cast<C&>(to).*member = std::move(value);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A field that is not a plain member (built-in components use this).
    TypeBuilder& Property(FieldInfo field) {
        info_.fields.push_back(std::move(field));
        return *this;
    }

    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, C>);
        info_.base = std::type_index(typeid(B));
        return *this;
    }

    template <class R>
    TypeBuilder& Requires() {
        static_assert(std::is_base_of_v<Component, R>);
        info_.requiredComponents.emplace_back(typeid(R));
        return *this;
    }

private:
    template <class F>
    static std::string ReferencedTypeName() {
        if constexpr (detail::IsVector<F>::value) return ReferencedTypeName<typename detail::IsVector<F>::Element>();
        else if constexpr (detail::IsRef<F>::value) {
            using T = typename detail::IsRef<F>::Target;
            return DisplayTypeName(typeid(T));
        } else {
            return {};
        }
    }
    TypeInfo& info_;
};

std::string DemangleTypeName(const std::type_info& type);

// Registers C under `name` when constructed (use as a static object).
template <class C>
class Registrar {
public:
    explicit Registrar(std::string name, const std::function<void(TypeBuilder<C>&)>& describe = {}) {
        static_assert(std::is_base_of_v<Component, C>, "only components are registered");
        TypeInfo info;
        info.name = std::move(name);
        info.type = std::type_index(typeid(C));
        if constexpr (!std::is_abstract_v<C> && std::is_default_constructible_v<C>)
            info.create = [] { return std::static_pointer_cast<Component>(std::make_shared<C>()); };
        TypeBuilder<C> builder(info);
        if (describe) describe(builder);
        TypeRegistry::Instance().Add(std::move(info));
    }
};

}  // namespace engine
