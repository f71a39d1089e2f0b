#pragma once
// Ref<T>: the scripts' handle on an engine object.
//
// The engine owns every engine object; a Ref does not. It knows when its
// object has been destroyed:
//   - `ref == nullptr` is true for a none handle and for a destroyed object,
//   - `explicit operator bool` is the liveness test,
//   - `ref->Member()` on a none or destroyed handle throws
//     NullReferenceException; it never dereferences a dead object.
// While a `->` call runs, the object is kept in memory, so an object that
// destroys itself inside its own method stays valid until the call returns
// (it already compares equal to none).
// Two handles are equal when both are none/dead or both name the same object.

#include <cstddef>
#include <memory>
#include <type_traits>

#include "platform/engine/Exceptions.h"

namespace engine {

class Object;

namespace detail {
bool IsDestroyed(const Object& object);
}

// Keeps the object alive for the length of one `->` expression.
template <class T>
class Pinned {
public:
    explicit Pinned(std::shared_ptr<T> p) : ptr_(std::move(p)) {}
    T* operator->() const { return ptr_.get(); }

private:
    std::shared_ptr<T> ptr_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: none converts implicitly, as in C#
    explicit Ref(std::weak_ptr<T> p) : ptr_(std::move(p)) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : ptr_(other.weak()) {}  // NOLINT: upcasts are implicit

    bool IsAlive() const { return Lock() != nullptr; }
    explicit operator bool() const { return IsAlive(); }

    Pinned<T> operator->() const {
        auto p = Lock();
        if (!p) throw NullReferenceException();
        return Pinned<T>(std::move(p));
    }

    // A handle on the same object as U, or none when it is none, dead or not a U.
    template <class U>
    Ref<U> As() const {
        auto p = std::dynamic_pointer_cast<U>(Lock());
        return p ? Ref<U>(std::weak_ptr<U>(p)) : Ref<U>();
    }
    // Like a C# cast: none stays none; a live object of another type throws
    // InvalidCastException.
    template <class U>
    Ref<U> Cast() const {
        auto p = Lock();
        if (!p) return Ref<U>();
        auto u = std::dynamic_pointer_cast<U>(p);
        if (!u) throw InvalidCastException();
        return Ref<U>(std::weak_ptr<U>(u));
    }

    const std::weak_ptr<T>& weak() const { return ptr_; }
    // The object's address for identity only (never dereference): null when dead.
    const void* Identity() const { return Lock().get(); }

    friend bool operator==(const Ref& r, std::nullptr_t) { return !r.IsAlive(); }
    template <class U>
    friend bool operator==(const Ref& a, const Ref<U>& b) {
        return a.Identity() == b.Identity();
    }

private:
    std::shared_ptr<T> Lock() const {
        auto p = ptr_.lock();
        if (p && detail::IsDestroyed(*p)) return nullptr;
        return p;
    }

    std::weak_ptr<T> ptr_;
};

// A handle on an engine object from inside its own methods (`RefTo(this)`).
// The object must be one the engine created; otherwise the handle is none.
template <class T>
Ref<T> RefTo(T* object) {
    if (object == nullptr) return {};
    auto owner = object->weak_from_this().lock();
    if (!owner) return {};
    return Ref<T>(std::weak_ptr<T>(std::shared_ptr<T>(owner, object)));
}
template <class T>
Ref<T> RefTo(const T* object) {
    return RefTo(const_cast<T*>(object));
}

}  // namespace engine
