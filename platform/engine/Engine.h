#pragma once
// Engine: the frame loop, its hooks, and the engine-wide state.
//
// One frame (RunFrame), in this order:
//   1. the Input hook: session events become input state, app pause or
//      resume (SetApplicationPaused), the kit's pending changes;
//   2. Awake of behaviours not yet awoken on active objects (scene objects
//      loaded since the last frame), then Start of enabled behaviours on
//      active objects that have not started; both in creation order;
//   3. the KitUpdate hook;
//   4. Update of enabled, started behaviours on active objects, in creation
//      order (behaviours added during the pass wait for the next frame);
//   5. coroutines waiting for the next frame or a due WaitForSeconds;
//   6. the MainQueue hook (the native player's main-queue work);
//   7. the GuiPasses hook (the GUI module runs its passes, calling OnGUI of
//      GuiBehaviours() through Invoke), then the Draw hook;
//   8. coroutines waiting for the end of the frame;
//   9. objects destroyed with Destroy during the frame, a requested scene
//      load, the per-frame input flags cleared; then time advances one step.
// Every message, coroutine step and hook call runs under Invoke: an
// exception is logged at error level and the frame goes on.
//
// All engine state is process-wide, on the main thread. Reset() gives
// tests a fresh engine: no objects, time 0, default screen, input, log,
// hooks and sink cleared, quit request cleared, not paused. Registered
// types, resource loaders and the resource folder stay. A program should
// call Reset before it exits, so that objects are released while the rest
// of the process is still there.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/ScriptBehaviour.h"

namespace engine {

enum class FrameHook { Input, KitUpdate, MainQueue, GuiPasses, Draw };

class Engine {
public:
    static void Reset();
    static void RunFrame();
    // Runs frames until `count` have run or a quit was requested; returns how many ran.
    static int RunFrames(int count);
    static bool QuitRequested();

    // Fixed time step per frame in seconds (default 1/60).
    static void SetTimeStep(float seconds);
    static float TimeStep();

    // One callable per hook; an empty function removes it.
    static void SetHook(FrameHook hook, std::function<void()> call);

    // Sends OnApplicationPause(paused) to every awoken behaviour on an active
    // object (enabled or not), in creation order. Repeating the current
    // value sends nothing.
    static void SetApplicationPaused(bool paused);
    static bool isApplicationPaused();

    // The scene file that LoadFirstScene and Application::LoadLevel(0) load.
    static void SetFirstScene(std::string file);
    // Loads the first scene now (throws the scene loader's SceneError).
    static void LoadFirstScene();

    // Enabled behaviours on active objects that have started, in creation
    // order: those that get OnGUI.
    static std::vector<Ref<ScriptBehaviour>> GuiBehaviours();
    // Runs `call`; an exception escaping it is logged at error level as
    // "<Exception>: <message> (in <Type>.<what> of \"<object name>\")"
    // (without the object part when `context` is none). False when it threw.
    static bool Invoke(const Ref<Object>& context, std::string_view what, const std::function<void()>& call);
    // OnGUI of one behaviour under Invoke.
    static bool CallOnGUI(const Ref<ScriptBehaviour>& behaviour);

    // True while RunFrame runs; which step (1-9), 0 outside a frame.
    static int CurrentStep();
};

}  // namespace engine
