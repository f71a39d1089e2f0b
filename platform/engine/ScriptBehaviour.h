#pragma once
// ScriptBehaviour: the base class of the app's scripts.
//
// Messages (override the ones you need), which reach which behaviours:
//   Awake                 once, when the object is first active in the
//                         hierarchy; ALSO for disabled behaviours.
//   Start                 once, before the behaviour's first Update, only
//                         when enabled and active; a behaviour disabled at
//                         that point gets its Start when it is enabled.
//   Update                every frame, enabled behaviours on active objects.
//   OnGUI                 in every GUI pass, enabled behaviours on active
//                         objects (run by the GUI module's pass runner).
//   OnDestroy             when destroyed, if Awake ran; ALSO when disabled.
//   OnApplicationPause    on pause and resume of the app, every awoken
//                         behaviour on an active object; ALSO when disabled.
// An exception escaping a message is logged at error level with the
// behaviour's type and object name; the engine goes on with the next call.

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Coroutine.h"

namespace engine {

class ScriptBehaviour : public Behaviour {
public:
    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnGUI() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}

    // Runs the routine's first step inside this call, then steps it as its
    // yields say (see Coroutine.h). Routines of a behaviour keep running
    // while it is disabled and stop when it is destroyed.
    void StartCoroutine(std::shared_ptr<IEnumerator> routine);

    bool awoken() const { return awoken_; }
    bool started() const { return started_; }

private:
    friend class Engine;
    friend class ObjectStore;
    bool awoken_ = false;
    bool started_ = false;
};

}  // namespace engine
