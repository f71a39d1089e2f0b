/*
 * Drives the game frame by frame: it runs the hooks, sends behaviours their messages and resumes
 * waiting coroutines in a fixed step order. Script and hook calls pass through Invoke, so an
 * exception ends that one call and not the frame. Each message pass works on a list of behaviours
 * taken beforehand by Behaviours and checks each one again before its call, because scripts can
 * destroy or disable each other midway. A coroutine sits in State().routines only while it waits:
 * ResumeRoutines takes it out and StepRoutine files it again if it yielded. EndFrame applies
 * postponed destruction and scene loading before the clock moves.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <typeinfo>

#include "platform/engine/Debug.h"
#include "platform/engine/EngineState.h"
#include "platform/engine/ObjectStore.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/TypeRegistry.h"

namespace engine {

namespace {

// Builds the tail of an error line. With no object, or one already freed, only the call is named,
// as in " (in kit update)".
std::string DescribeContext(const Ref<Object>& context, std::string_view what) {
    auto object = context.weak().lock();
    if (!object) return " (in " + std::string(what) + ")";
    return " (in " + TypeRegistry::Instance().NameOf(*object) + "." + std::string(what) + " of \"" +
           object->name() + "\")";
}

void RunHook(FrameHook hook, std::string_view what) {
    auto it = State().hooks.find(hook);
    // A hook that was never set and one replaced by an empty function count the same.
    if (it == State().hooks.end() || !it->second) return;
    const auto call = it->second;  // the hook may replace itself
    Engine::Invoke({}, what, call);
}

// The list holds weak references in the order of ObjectStore::All(), so it keeps nothing alive and
// an entry may be gone by the time the caller reaches it. Objects created after this call are not
// in it.
template <class Pred>
std::vector<Ref<ScriptBehaviour>> Behaviours(Pred wanted) {
    std::vector<Ref<ScriptBehaviour>> out;
    for (const auto& object : ObjectStore::All()) {
        auto b = std::dynamic_pointer_cast<ScriptBehaviour>(object);
        if (!b) continue;
        auto go = b->gameObject();
        if (!go || !go->activeInHierarchy()) continue;
        if (wanted(*b)) out.emplace_back(std::weak_ptr<ScriptBehaviour>(b));
    }
    return out;
}

void StartPending() {
    for (const auto& b : Behaviours([](const ScriptBehaviour& s) { return s.awoken() && !s.started() && s.enabled(); })) {
        // An earlier Start in this pass may have destroyed or disabled this one.
        if (!b || !b->enabled() || b->started()) continue;
        // The shared pointer, also captured by the lambda, keeps the object in memory until its
        // Start returns, even if Start destroys it.
        auto behaviour = b.weak().lock();
        ObjectStore::MarkStarted(*behaviour);  // once, even if Start throws
        Engine::Invoke(b, "Start", [behaviour] { behaviour->Start(); });
    }
}

void UpdateAll() {
    for (const auto& b : Behaviours([](const ScriptBehaviour& s) { return s.started() && s.enabled(); })) {
        if (!b || !b->isActiveAndEnabled()) continue;  // changed by an earlier Update
        auto behaviour = b.weak().lock();
        Engine::Invoke(b, "Update", [behaviour] { behaviour->Update(); });
    }
}

// Steps one routine and files it again according to what it yielded.
void StepRoutine(RoutineEntry entry) {
    bool more = false;
    const bool ok = Engine::Invoke(entry.owner, "coroutine", [&entry, &more] { more = entry.routine->MoveNext(); });
    // Ending a routine means not filing it again. That covers an exception, a false MoveNext and
    // an owner destroyed by its own step.
    if (!ok || !more || !entry.owner) return;
    std::shared_ptr<YieldInstruction> current;
    // If Current throws, current stays null and the routine is treated as a plain next-frame wait.
    Engine::Invoke(entry.owner, "coroutine", [&entry, &current] { current = entry.routine->Current(); });
    auto& s = State();
    if (auto seconds = std::dynamic_pointer_cast<WaitForSeconds>(current)) {
        entry.wait = RoutineEntry::Wait::Seconds;
        // A yield of 0.5 s at time 2.0 gives 2.5. The frame bound below makes even a wait of 0 s
        // skip the rest of this frame.
        entry.resumeAt = s.time + static_cast<double>(seconds->seconds());
        entry.notBeforeFrame = s.frame + 1;
    } else if (std::dynamic_pointer_cast<WaitForEndOfFrame>(current)) {
        entry.wait = RoutineEntry::Wait::EndOfFrame;
        // Frame 7 yielding in step 4 resumes in step 8 of frame 7; yielding in step 8 it resumes
        // in frame 8, which stops a routine from looping within one frame.
        entry.notBeforeFrame = s.currentStep == 8 ? s.frame + 1 : s.frame;
    } else {
        entry.wait = RoutineEntry::Wait::NextFrame;
        entry.notBeforeFrame = s.frame + 1;
    }
    s.routines.push_back(std::move(entry));
}

// Tells whether a wait ends in this pass; step 5 passes false and step 8 true. Float rounding
// matters for seconds: a time of 0.9999999999 against 1.0 is equal as float, while as double it
// would cost one more frame.
bool IsDue(const RoutineEntry& e, bool endOfFrame) {
    const auto& s = State();
    if (s.frame < e.notBeforeFrame) return false;
    switch (e.wait) {
        case RoutineEntry::Wait::EndOfFrame: return endOfFrame;
        case RoutineEntry::Wait::NextFrame: return !endOfFrame;
        case RoutineEntry::Wait::Seconds:
            // Compare in float, as the scripts read Time.time.
            return !endOfFrame && static_cast<float>(s.time) >= static_cast<float>(e.resumeAt);
    }
    return false;
}

void ResumeRoutines(bool endOfFrame) {
    auto& routines = State().routines;
    std::vector<RoutineEntry> due;
    std::vector<RoutineEntry> waiting;
    for (auto& e : routines) {
        if (!e.owner) continue;  // owner destroyed: the routine stops
        (IsDue(e, endOfFrame) ? due : waiting).push_back(std::move(e));
    }
    // The list must be replaced before any routine is stepped, since StepRoutine and
    // StartCoroutine append to it. Assigning it afterwards would lose those new entries.
    routines = std::move(waiting);
    for (auto& e : due)
        if (e.owner) StepRoutine(std::move(e));
}

void EndFrame() {
    auto& s = State();
    ObjectStore::FlushDestroyRequests();
    if (s.sceneLoadRequested) {
        // Cleared before loading, so a failed load is logged once and not retried each frame, and
        // a request made during the load survives to the next frame.
        s.sceneLoadRequested = false;
        // The old root objects go before the new scene is read. If the load then fails, they are
        // not brought back.
        for (const auto& object : ObjectStore::All())
            if (auto go = std::dynamic_pointer_cast<GameObject>(object); go && !go->transform()->parent())
                ObjectStore::DestroyNow(Ref<Object>(std::weak_ptr<Object>(object)), true);
        try {
            Engine::LoadFirstScene();
        } catch (const std::exception& e) {
            Debug::LogError(e.what());
        }
    }
    // One-frame input is dropped only after all script steps have seen it; pointerHeld and
    // keysHeld carry over.
    s.input.pointerDown = false;
    s.input.pointerUp = false;
    s.input.buttonsDown.clear();
    // Runs after destruction and scene change, so routines whose owners just went are released
    // now.
    s.routines.erase(std::remove_if(s.routines.begin(), s.routines.end(),
                                    [](const RoutineEntry& e) { return !e.owner; }),
                     s.routines.end());
    // Time moves last, so all steps of a frame read the same value.
    s.time += static_cast<double>(s.step);
    ++s.frame;
}

}  // namespace

void Engine::Reset() {
    ObjectStore::Clear();
    ResetState();
}

void Engine::RunFrame() {
    auto& s = State();
    s.currentStep = 1;
    RunHook(FrameHook::Input, "input hook");
    s.currentStep = 2;
    // Awake comes first because StartPending picks only awoken behaviours. One that gets both here
    // can also get its first Update in step 4 of this frame.
    ObjectStore::AwakeAll();
    StartPending();
    s.currentStep = 3;
    RunHook(FrameHook::KitUpdate, "kit update");
    s.currentStep = 4;
    UpdateAll();
    s.currentStep = 5;
    ResumeRoutines(false);
    s.currentStep = 6;
    RunHook(FrameHook::MainQueue, "main queue");
    s.currentStep = 7;
    RunHook(FrameHook::GuiPasses, "GUI passes");
    RunHook(FrameHook::Draw, "frame drawing");
    s.currentStep = 8;
    ResumeRoutines(true);
    s.currentStep = 9;
    EndFrame();
    s.currentStep = 0;
}

// Quit is checked between frames: the frame that requests it still finishes and is counted. A
// count of 0 or less runs nothing.
int Engine::RunFrames(int count) {
    int ran = 0;
    while (ran < count && !QuitRequested()) {
        RunFrame();
        ++ran;
    }
    return ran;
}

bool Engine::QuitRequested() { return State().quitRequested; }
void Engine::SetTimeStep(float seconds) {
    // Zero, negative and NaN values are ignored and the old step stays, so engine time keeps
    // moving forward.
    if (seconds > 0) State().step = seconds;
}
float Engine::TimeStep() { return State().step; }

void Engine::SetHook(FrameHook hook, std::function<void()> call) { State().hooks[hook] = std::move(call); }

void Engine::SetApplicationPaused(bool paused) {
    auto& s = State();
    if (s.paused == paused) return;
    // Stored before the messages go out, so a handler that asks isApplicationPaused gets the new
    // value.
    s.paused = paused;
    for (const auto& b : Behaviours([](const ScriptBehaviour& sb) { return sb.awoken(); })) {
        if (!b) continue;
        auto behaviour = b.weak().lock();
        Invoke(b, "OnApplicationPause", [behaviour, paused] { behaviour->OnApplicationPause(paused); });
    }
}

bool Engine::isApplicationPaused() { return State().paused; }

void Engine::SetFirstScene(std::string file) { State().firstScene = std::move(file); }

void Engine::LoadFirstScene() {
    if (State().firstScene.empty()) throw SceneError("no first scene is set");
    SceneLoader::LoadFile(State().firstScene);
}

std::vector<Ref<ScriptBehaviour>> Engine::GuiBehaviours() {
    return Behaviours([](const ScriptBehaviour& s) { return s.started() && s.enabled(); });
}

// The Exception handler must precede the std::exception one, its base class, or the specific type
// name would be lost from the log. The last handler takes thrown values that are not exceptions at
// all.
bool Engine::Invoke(const Ref<Object>& context, std::string_view what, const std::function<void()>& call) {
    try {
        call();
        return true;
    } catch (const Exception& e) {
        Debug::LogError(std::string(e.TypeName()) + ": " + e.what() + DescribeContext(context, what));
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Exception: ") + e.what() + DescribeContext(context, what));
    } catch (...) {
        Debug::LogError("Exception: unknown" + DescribeContext(context, what));
    }
    return false;
}

bool Engine::CallOnGUI(const Ref<ScriptBehaviour>& behaviour) {
    auto b = behaviour.weak().lock();
    // Returns false without a call when the behaviour was destroyed after the caller took its
    // list. The lock alone is not enough, as a destroyed object may still be held in memory.
    if (!b || !behaviour) return false;
    return Invoke(behaviour, "OnGUI", [b] { b->OnGUI(); });
}

int Engine::CurrentStep() { return State().currentStep; }

// --- ScriptBehaviour ------------------------------------------------------------

void ScriptBehaviour::StartCoroutine(std::shared_ptr<IEnumerator> routine) {
    if (!routine) throw NullReferenceException();
    RoutineEntry entry;
    entry.owner = RefTo(this);
    entry.routine = std::move(routine);
    // The first step runs right here, up to the first yield. An exception in it is logged by
    // Invoke and does not reach the caller.
    StepRoutine(std::move(entry));
}

}  // namespace engine
