#pragma once
// KitBehaviour: the kit's main behaviour in the scene, through which the app
// learns that the kit started, failed to start, paused or resumed, and that
// it updated its trackables.
//
// Every callback is a (target, member function) pair, or a lambda with an
// explicit token (engine::EventToken); removal matches by target and method.
// A callback whose target was destroyed is skipped, never called.
//
// When callbacks run: all of them from the kit's update (see Kit.h), on the
// main thread, in step 3 of the engine's frame, with two exceptions made at
// registration time:
//   - RegisterInitErrorCallback calls the new callback at once with the code
//     when the kit has already failed to start;
//   - RegisterKitStartedCallback calls the new callback at once when the kit
//     has already started.
// RegisterPauseCallback never calls during registration, and neither does
// RegisterTrackablesUpdatedCallback.
//
// The enabled flag: while the first KitBehaviour of the scene is disabled
// the kit does not start, reports no target status change and runs no
// trackables-updated callback; status changes seen while disabled are
// reported in the first update after it is enabled again. Pause and resume
// callbacks still run while it is disabled. A KitBehaviour on an inactive
// object is not found at all: with no other, the kit does nothing.

#include <functional>

#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ScriptBehaviour.h"
#include "platform/kit/CallbackList.h"

namespace kit {

class KitBehaviour : public engine::ScriptBehaviour {
public:
    // Init error: the callback gets the kit's non-zero failure code.
    template <class T>
    void RegisterInitErrorCallback(const engine::Ref<T>& target, void (T::*method)(int));
    template <class T>
    void UnregisterInitErrorCallback(const engine::Ref<T>& target, void (T::*method)(int)) {
        initError_.Remove(target, method);
    }
    void RegisterInitErrorCallback(const engine::EventToken& token, std::function<void(int)> call);
    void UnregisterInitErrorCallback(const engine::EventToken& token) { initError_.Remove(token); }

    // Started: once, when the kit has started.
    template <class T>
    void RegisterKitStartedCallback(const engine::Ref<T>& target, void (T::*method)());
    template <class T>
    void UnregisterKitStartedCallback(const engine::Ref<T>& target, void (T::*method)()) {
        started_.Remove(target, method);
    }
    void RegisterKitStartedCallback(const engine::EventToken& token, std::function<void()> call);
    void UnregisterKitStartedCallback(const engine::EventToken& token) { started_.Remove(token); }

    // Pause: true when the kit pauses with the app, false when it resumes.
    template <class T>
    void RegisterPauseCallback(const engine::Ref<T>& target, void (T::*method)(bool)) {
        pause_.Add(target, method);
    }
    template <class T>
    void UnregisterPauseCallback(const engine::Ref<T>& target, void (T::*method)(bool)) {
        pause_.Remove(target, method);
    }
    void RegisterPauseCallback(const engine::EventToken& token, std::function<void(bool)> call) {
        pause_.Add(token, std::move(call));
    }
    void UnregisterPauseCallback(const engine::EventToken& token) { pause_.Remove(token); }

    // Trackables updated: in every frame in which the kit updated.
    template <class T>
    void RegisterTrackablesUpdatedCallback(const engine::Ref<T>& target, void (T::*method)()) {
        trackablesUpdated_.Add(target, method);
    }
    template <class T>
    void UnregisterTrackablesUpdatedCallback(const engine::Ref<T>& target, void (T::*method)()) {
        trackablesUpdated_.Remove(target, method);
    }
    void RegisterTrackablesUpdatedCallback(const engine::EventToken& token, std::function<void()> call) {
        trackablesUpdated_.Add(token, std::move(call));
    }
    void UnregisterTrackablesUpdatedCallback(const engine::EventToken& token) {
        trackablesUpdated_.Remove(token);
    }

    // The kit's update runs these (see Kit.cpp).
    void RaiseInitError(int code) const { initError_.RaiseEach("init-error callback", code); }
    void RaiseKitStarted() const { started_.RaiseEach("kit-started callback"); }
    void RaisePause(bool paused) const { pause_.RaiseEach("pause callback", paused); }
    void RaiseTrackablesUpdated() const { trackablesUpdated_.RaiseEach("trackables-updated callback"); }

private:
    static int RecordedInitError();
    static bool AlreadyStarted();

    CallbackList<int> initError_;
    CallbackList<> started_;
    CallbackList<bool> pause_;
    CallbackList<> trackablesUpdated_;
};

template <class T>
void KitBehaviour::RegisterInitErrorCallback(const engine::Ref<T>& target, void (T::*method)(int)) {
    initError_.Add(target, method);
    if (const int code = RecordedInitError(); code != 0) CallbackList<int>::CallNow(target, method, code);
}

template <class T>
void KitBehaviour::RegisterKitStartedCallback(const engine::Ref<T>& target, void (T::*method)()) {
    started_.Add(target, method);
    if (AlreadyStarted()) CallbackList<>::CallNow(target, method);
}

}  // namespace kit
