/*
 * Stores component types and answers lookups by name, C++ type or field. byName_ owns each
 * TypeInfo while nameByType_ maps a type to its name, so a lookup by type passes through both
 * maps. Lookups return pointers into this storage, and replacing a type through Add overwrites
 * what they point to.
 */
#include "platform/engine/TypeRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <set>

namespace engine {

const char* ToString(FieldKind kind) {
    switch (kind) {
        case FieldKind::Int: return "int";
        case FieldKind::Float: return "float";
        case FieldKind::Bool: return "bool";
        case FieldKind::String: return "string";
        case FieldKind::Enum: return "enum";
        case FieldKind::Vector2: return "Vector2";
        case FieldKind::Vector3: return "Vector3";
        case FieldKind::Color: return "Color";
        case FieldKind::Rect: return "Rect";
        case FieldKind::Resource: return "resource";
        case FieldKind::SceneReference: return "reference";
        case FieldKind::Array: return "array";
    }
    return "?";
}

std::string DemangleTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = (status == 0 && demangled != nullptr) ? demangled : type.name();
    // The demangler returns null on failure, which free accepts; the raw name is used then.
    std::free(demangled);  // NOLINT: allocated by the ABI with malloc
    return out;
}

// Instance() is still initialising its static here, so the built-in registration must work on the
// reference it gets and not reach Instance(), not even through DisplayTypeName.
TypeRegistry::TypeRegistry() { detail::RegisterBuiltinTypes(*this); }

TypeRegistry& TypeRegistry::Instance() {
    // Built on first use, so static Registrar objects in other .cpp files can register in whatever
    // order they are initialised.
    static TypeRegistry registry;
    return registry;
}

void TypeRegistry::Add(TypeInfo info) {
    nameByType_.insert_or_assign(info.type, info.name);
    // The key is copied first because moving info also moves its name.
    const std::string name = info.name;
    byName_.insert_or_assign(name, std::move(info));
}

const TypeInfo* TypeRegistry::Find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &it->second;
}

const TypeInfo* TypeRegistry::Find(const std::type_index& type) const {
    auto it = nameByType_.find(type);
    return it == nameByType_.end() ? nullptr : Find(it->second);
}

std::vector<const FieldInfo*> TypeRegistry::FieldsOf(const TypeInfo& type) const {
    std::vector<const FieldInfo*> out;
    std::set<const TypeInfo*> seen;  // a registration mistake must not loop forever
    // The walk goes from the type to its bases and ends at a base that is not registered. A type
    // with fields a and b over a base with c gives a, b, c.
    for (const TypeInfo* t = &type; t != nullptr && seen.insert(t).second;
         t = t->base ? Find(*t->base) : nullptr)
        for (const auto& f : t->fields) out.push_back(&f);
    return out;
}

const FieldInfo* TypeRegistry::FindField(const TypeInfo& type, const std::string& field) const {
    // Derived fields come first, so they win over a base field of the same name.
    for (const FieldInfo* f : FieldsOf(type))
        if (f->name == field) return f;
    return nullptr;
}

std::string DisplayTypeName(const std::type_info& type) {
    if (const TypeInfo* t = TypeRegistry::Instance().Find(std::type_index(type))) return t->name;
    std::string name = DemangleTypeName(type);
    // Show the class name without its namespace, as the scripts' engine does.
    if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

// typeid gives the object's dynamic type, so an unregistered subclass shows its own class name,
// not that of its registered base.
std::string TypeRegistry::NameOf(const Object& object) const { return DisplayTypeName(typeid(object)); }

std::vector<std::string> TypeRegistry::Names() const {
    std::vector<std::string> out;
    // The map is ordered, so the names come out sorted.
    for (const auto& [name, info] : byName_) out.push_back(name);
    return out;
}

}  // namespace engine
