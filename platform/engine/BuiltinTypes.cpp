// Registration of the engine's built-in component types and their scene
// fields.
#include "platform/engine/Camera.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"

namespace engine {
namespace {

// A field backed by a getter and a setter of a built-in component.
template <class C, class F>
FieldInfo Accessor(std::string name, F (C::*get)() const, void (C::*set)(F), FieldOptions options = {}) {
    // Both directions go through the component's own getter and setter. F is deduced from both
    // pointers, so their types must match exactly.
    FieldInfo f;
    f.name = std::move(name);
    f.kind = detail::FieldCodec<F>::Kind();
    f.elementKind = f.kind;
    f.tooltip = options.tooltip;
    // The lambdas hold the member pointers by value, since they outlive this call. The casts are
    // unchecked: the field must only be used with components of type C.
    f.read = [set, options](Component& c, FieldReader& r) {
        (static_cast<C&>(c).*set)(detail::FieldCodec<F>::Read(r, options, ""));
    };
    f.copy = [get, set](const Component& from, Component& to, const CloneMap&) {
        (static_cast<C&>(to).*set)((static_cast<const C&>(from).*get)());
    };
    return f;
}

// The texture belongs to the renderer's material, not to the renderer, so this field cannot be
// built with Accessor.
FieldInfo MainTexture() {
    FieldInfo f;
    f.name = "mainTexture";
    f.kind = FieldKind::Resource;
    f.elementKind = FieldKind::Resource;
    f.referencedType = "Texture2D";
    f.read = [](Component& c, FieldReader& r) {
        auto texture = detail::FieldCodec<Ref<Texture2D>>::Read(r, {}, "Texture2D");
        static_cast<Renderer&>(c).material()->set_mainTexture(texture);
    };
    f.copy = [](const Component& from, Component& to, const CloneMap&) {
        // A copy gets its own material with the same settings.
        auto& source = const_cast<Renderer&>(static_cast<const Renderer&>(from));
        auto material = source.material();
        auto own = static_cast<Renderer&>(to).material();
        own->set_mainTexture(material->mainTexture());
        own->set_mainTextureScale(material->mainTextureScale());
        // The colour has no scene field of its own here, so this copy is what carries it over to a
        // clone.
        own->set_color(material->color());
    };
    return f;
}

// Reading sets the scale alone, but copying relies on the mainTexture field. If that field were no
// longer registered, clones would lose their scale.
FieldInfo MainTextureScale() {
    FieldInfo f;
    f.name = "mainTextureScale";
    f.kind = FieldKind::Vector2;
    f.elementKind = FieldKind::Vector2;
    f.read = [](Component& c, FieldReader& r) {
        static_cast<Renderer&>(c).material()->set_mainTextureScale(r.ReadVector2());
    };
    f.copy = [](const Component&, Component&, const CloneMap&) {};  // copied with mainTexture
    return f;
}

// Builds the entry for C, which needs a default constructor because create makes a new instance on
// each call. A null describe gives a type without fields. It is a plain function pointer, so the
// lambdas passed in cannot capture anything.
template <class C>
TypeInfo Describe(const char* name, void (*describe)(TypeBuilder<C>&)) {
    TypeInfo info;
    info.name = name;
    info.type = std::type_index(typeid(C));
    info.create = [] { return std::static_pointer_cast<Component>(std::make_shared<C>()); };
    // The builder works on info itself, so the fields have to be added before info is returned.
    TypeBuilder<C> builder(info);
    if (describe) describe(builder);
    return info;
}

}  // namespace

namespace detail {

// Called while the registry is being built: must not reach TypeRegistry::Instance().
void RegisterBuiltinTypes(TypeRegistry& registry) {
    TypeInfo transform = Describe<Transform>("Transform", nullptr);
    transform.create = nullptr;  // every object has exactly one, made with it
    registry.Add(std::move(transform));
    registry.Add(Describe<Renderer>("Renderer", [](TypeBuilder<Renderer>& t) {
        // The names are what a scene can use for the mesh values, so "Plane" stands for 1 and
        // "Quad" for 2.
        t.Property(Accessor("mesh", &Renderer::mesh, &Renderer::set_mesh,
                            FieldOptions().EnumNames({{"None", 0}, {"Plane", 1}, {"Quad", 2}})));
        t.Property(MainTexture());
        t.Property(MainTextureScale());
    }));
    registry.Add(Describe<BoxCollider>("BoxCollider", [](TypeBuilder<BoxCollider>& t) {
        t.Property(Accessor("center", &BoxCollider::center, &BoxCollider::set_center));
        t.Property(Accessor("size", &BoxCollider::size, &BoxCollider::set_size));
    }));
    // The three values are registered separately and nothing here checks them against each other,
    // such as near against far.
    registry.Add(Describe<Camera>("Camera", [](TypeBuilder<Camera>& t) {
        t.Property(Accessor("fieldOfView", &Camera::fieldOfView, &Camera::set_fieldOfView));
        t.Property(Accessor("nearClipPlane", &Camera::nearClipPlane, &Camera::set_nearClipPlane));
        t.Property(Accessor("farClipPlane", &Camera::farClipPlane, &Camera::set_farClipPlane));
    }));
}

}  // namespace detail
}  // namespace engine
