#pragma once
// CallbackList<Args...>: the kit's list of registered callbacks.
//
// Like engine::Event, handlers are (target, member function) pairs or
// lambdas with an explicit token; removal matches by target and method (the
// last such entry); a target that has died is skipped, never called.
// Unlike engine::Event, RaiseEach runs every handler on its own under
// engine::Engine::Invoke: a handler that throws is logged at error level and
// the next handler still runs, because one failing script must not silence
// the kit for the others.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"

namespace kit {

template <class... Args>
class CallbackList {
public:
    template <class T>
    void Add(const engine::Ref<T>& target, void (T::*method)(Args...)) {
        entries_.push_back(Make(target, method));
    }
    void Add(const engine::EventToken& token, std::function<void(Args...)> call) {
        entries_.push_back(MakeLambda(token, std::move(call)));
    }
    template <class T>
    void Remove(const engine::Ref<T>& target, void (T::*method)(Args...)) {
        RemoveMatching(Make(target, method));
    }
    void Remove(const engine::EventToken& token) { RemoveMatching(MakeLambda(token, {})); }

    std::size_t size() const { return entries_.size(); }
    void Clear() { entries_.clear(); }

    // Every handler in the order added, over a snapshot, each under Invoke.
    void RaiseEach(std::string_view what, Args... args) const {
        const auto snapshot = entries_;
        for (const auto& entry : snapshot) {
            if (!entry.alive()) continue;
            engine::Engine::Invoke(entry.context, what, [&entry, &args...] { entry.call(args...); });
        }
    }

    // Calls one handler at once, outside any list (the registration-time
    // calls). An exception goes to the caller, as it would from a direct call.
    template <class T>
    static void CallNow(const engine::Ref<T>& target, void (T::*method)(Args...), Args... args) {
        if (!target) return;
        auto pinned = target.operator->();
        (pinned.operator->()->*method)(args...);
    }

private:
    struct Entry {
        const void* key = nullptr;           // identity of the target, never dereferenced
        std::shared_ptr<const void> method;  // boxed member pointer, compared through `same`
        bool (*same)(const void*, const void*) = nullptr;
        engine::Ref<engine::Object> context;
        std::function<bool()> alive;
        std::function<void(Args...)> call;
    };

    template <class M>
    static bool SameMethod(const void* a, const void* b) {
        return *static_cast<const M*>(a) == *static_cast<const M*>(b);
    }

    template <class T>
    static Entry Make(const engine::Ref<T>& target, void (T::*method)(Args...)) {
        using M = void (T::*)(Args...);
        Entry e;
        e.key = target.Identity();
        e.method = std::make_shared<const M>(method);
        e.same = &SameMethod<M>;
        e.context = engine::Ref<engine::Object>(target);
        e.alive = [target] { return target.IsAlive(); };
        e.call = [target, method](Args... a) { CallNow(target, method, a...); };
        return e;
    }

    static Entry MakeLambda(const engine::EventToken& token, std::function<void(Args...)> call) {
        Entry e;
        e.key = token.get();
        std::weak_ptr<int> weak = token;
        e.alive = [weak] { return !weak.expired(); };
        e.call = [call = std::move(call)](Args... a) {
            if (call) call(a...);
        };
        return e;
    }

    static bool Matches(const Entry& a, const Entry& b) {
        if (a.key == nullptr || a.key != b.key) return false;
        if (!a.method || !b.method) return !a.method && !b.method;
        return a.same == b.same && a.same(a.method.get(), b.method.get());
    }

    void RemoveMatching(const Entry& probe) {
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            if (Matches(*it, probe)) {
                entries_.erase(std::next(it).base());
                return;
            }
        }
    }

    std::vector<Entry> entries_;
};

}  // namespace kit
