#pragma once
// Event<Args...>: a multicast callback list (a C# delegate / event).
//
// Rules:
//   - handlers run in the order they were added; adding the same handler
//     twice makes it run twice;
//   - Remove(target, method) takes out the last entry with that target and
//     method (as C# does); removing one that is not there changes nothing;
//   - Raise iterates over a snapshot, so a handler may add or remove
//     handlers; those changes take effect from the next Raise;
//   - a handler whose target has died (a destroyed engine object, or a plain
//     object whose last shared_ptr is gone) is skipped, never called;
//   - an exception thrown by a handler leaves Raise and the rest of the
//     handlers do not run (as with a C# delegate).
// Targets are engine objects (Ref<T>) or plain objects held by
// std::shared_ptr. A lambda goes in only with an explicit token: the same
// token removes it.

#include <algorithm>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/engine/Ref.h"

namespace engine {

// Identifies a lambda handler; compare by identity. Keep it as long as the
// handler should stay callable.
using EventToken = std::shared_ptr<int>;
inline EventToken MakeEventToken() { return std::make_shared<int>(0); }

template <class... Args>
class Event {
public:
    // The method may belong to T or to a base class of T.
    template <class T, class Owner>
    void Add(const Ref<T>& target, void (Owner::*method)(Args...)) {
        handlers_.push_back(Make(target, method));
    }
    template <class T, class Owner>
    void Add(const std::shared_ptr<T>& target, void (Owner::*method)(Args...)) {
        handlers_.push_back(Make(target, method));
    }
    void Add(const EventToken& token, std::function<void(Args...)> call) {
        handlers_.push_back(MakeLambda(token, std::move(call)));
    }

    template <class T, class Owner>
    void Remove(const Ref<T>& target, void (Owner::*method)(Args...)) {
        RemoveMatching(Make(target, method));
    }
    template <class T, class Owner>
    void Remove(const std::shared_ptr<T>& target, void (Owner::*method)(Args...)) {
        RemoveMatching(Make(target, method));
    }
    void Remove(const EventToken& token) { RemoveMatching(MakeLambda(token, {})); }

    bool HasHandlers() const { return !handlers_.empty(); }
    std::size_t HandlerCount() const { return handlers_.size(); }
    void Clear() { handlers_.clear(); }

    void Raise(Args... args) const {
        const auto snapshot = handlers_;
        for (const auto& handler : snapshot) handler.invoke(args...);
    }

private:
    struct Handler {
        const void* targetKey = nullptr;     // identity of the target (never dereferenced)
        std::shared_ptr<const void> method;  // boxed member pointer, compared via `same`
        bool (*same)(const void*, const void*) = nullptr;
        std::function<void(Args...)> invoke;  // skips a dead target
    };

    template <class M>
    static bool SameMethod(const void* a, const void* b) {
        return *static_cast<const M*>(a) == *static_cast<const M*>(b);
    }

    // One key per object, whatever handle type names it.
    template <class T>
    static const void* KeyOf(const T* object) {
        if (object == nullptr) return nullptr;
        if constexpr (std::is_polymorphic_v<T>) return dynamic_cast<const void*>(object);
        else return static_cast<const void*>(object);
    }

    template <class T, class Owner>
    static Handler Make(const Ref<T>& target, void (Owner::*method)(Args...)) {
        static_assert(std::is_base_of_v<Owner, T>, "the method must belong to the target's class");
        using M = void (Owner::*)(Args...);
        Handler h;
        h.targetKey = KeyOf(target.weak().lock().get());
        h.method = std::make_shared<const M>(method);
        h.same = &SameMethod<M>;
        h.invoke = [target, method](Args... a) {
            if (auto pinned = target.weak().lock(); pinned && target) (pinned.get()->*method)(a...);
        };
        return h;
    }

    template <class T, class Owner>
    static Handler Make(const std::shared_ptr<T>& target, void (Owner::*method)(Args...)) {
        static_assert(std::is_base_of_v<Owner, T>, "the method must belong to the target's class");
        using M = void (Owner::*)(Args...);
        Handler h;
        h.targetKey = KeyOf(target.get());
        h.method = std::make_shared<const M>(method);
        h.same = &SameMethod<M>;
        std::weak_ptr<T> weak = target;
        h.invoke = [weak, method](Args... a) {
            if (auto t = weak.lock()) (t.get()->*method)(a...);
        };
        return h;
    }

    static Handler MakeLambda(const EventToken& token, std::function<void(Args...)> call) {
        Handler h;
        h.targetKey = token.get();
        std::weak_ptr<int> weak = token;
        h.invoke = [weak, call = std::move(call)](Args... a) {
            if (weak.lock() && call) call(a...);
        };
        return h;
    }

    static bool Matches(const Handler& a, const Handler& b) {
        if (a.targetKey != b.targetKey || a.targetKey == nullptr) return false;
        if (!a.method || !b.method) return !a.method && !b.method;
        return a.same == b.same && a.same(a.method.get(), b.method.get());
    }

    void RemoveMatching(const Handler& probe) {
        for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
            if (Matches(*it, probe)) {
                handlers_.erase(std::next(it).base());
                return;
            }
        }
    }

    std::vector<Handler> handlers_;
};

}  // namespace engine
