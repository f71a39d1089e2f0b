/*
 * Turns a frame's pointer state into a sequence of GUI passes over the OnGUI calls.
 * RunFramePasses, run from the engine's frame hook, and RunPass, which takes its own list of
 * calls, both go through RunPassOver. That sets the pass's event, brackets each call with
 * BeginCall and EndCall, and then settles what is kept between passes, such as the hot control and
 * the last pointer place.
 */
#include "platform/engine/gui/GUIPassRunner.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"
#include "platform/engine/gui/GUISkin.h"
#include "platform/engine/gui/GUIState.h"

namespace engine {

using namespace guistate;

namespace {

bool IsPointerEvent(EventType type) {
    return type == EventType::MouseDown || type == EventType::MouseDrag || type == EventType::MouseUp;
}

// One pass: `count` OnGUI calls, each made by `call(i)`, which returns
// false when the call failed (it has been logged then).
void RunPassOver(EventType type, Vector2 pointer, std::size_t count, const std::function<bool(std::size_t)>& call) {
    Pass& p = CurrentPass();
    Kept& kept = Keep();
    // Must be read before lastInputPointer is updated below. After a press at (10, 10), a pointer
    // now at (14, 10) gives (4, 0).
    const Vector2 delta = type == EventType::MouseDrag ? pointer - kept.lastInputPointer : Vector2();
    p.type = type;
    p.event = GUIEvent{type, pointer, delta};
    if (type == EventType::Repaint) kept.repaint.Clear();
    // Drops the layouts past the count, which belong to calls no longer made.
    if (type == EventType::Layout && kept.layouts.size() > count) kept.layouts.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        BeginCall(static_cast<int>(i));
        bool completed = false;
        try {
            completed = call(i);
        } catch (...) {
            // Each BeginCall needs its EndCall, even when an exception passes through.
            EndCall(false);
            throw;
        }
        EndCall(completed);
    }
    // A press that no control took, and every release, leave the pointer free.
    if (type == EventType::MouseUp || (type == EventType::MouseDown && p.event.type != EventType::Used))
        kept.hotControl = 0;
    if (IsPointerEvent(type)) kept.lastInputPointer = pointer;
    p.type = EventType::Layout;
    p.event = GUIEvent{};
}

}  // namespace

GUIEvent& GUIEvent::current() { return CurrentPass().event; }

void GUIPassRunner::Install() {
    Reset();
    GUISkin::RegisterLoader();
    Engine::SetHook(FrameHook::GuiPasses, [] { RunFramePasses(); });
}

void GUIPassRunner::Reset() {
    Keep() = Kept{};
    CurrentPass().type = EventType::Layout;
    CurrentPass().event = GUIEvent{};
}

void GUIPassRunner::RunFramePasses() {
    const Vector3 raw = Input::mousePosition();
    // The raw y counts from the bottom and the GUI's from the top: with a screen height of 600,
    // 590 becomes 10.
    const Vector2 pointer(raw.x, static_cast<float>(Screen::height()) - raw.y);
    const bool down = Input::GetMouseButtonDown(0);
    const bool up = Input::GetMouseButtonUp(0);
    // The frame of the press is left out because lastInputPointer still holds the place of an
    // older event then, which would look like movement.
    const bool dragged = Input::GetMouseButton(0) && !down && !(pointer == Keep().lastInputPointer);

    std::vector<EventType> passes{EventType::Layout};
    if (down) passes.push_back(EventType::MouseDown);
    if (dragged) passes.push_back(EventType::MouseDrag);
    if (up) passes.push_back(EventType::MouseUp);
    passes.push_back(EventType::Repaint);

    for (const EventType type : passes) {
        // Fetched anew for each pass, since OnGUI code in one pass may change which behaviours
        // exist in the next.
        const auto behaviours = Engine::GuiBehaviours();
        RunPassOver(type, pointer, behaviours.size(),
                    [&](std::size_t i) { return Engine::CallOnGUI(behaviours[i]); });
    }
}

void GUIPassRunner::RunPass(EventType type, Vector2 pointer, const std::vector<std::function<void()>>& calls) {
    RunPassOver(type, pointer, calls.size(),
                [&](std::size_t i) { return Engine::Invoke(nullptr, "OnGUI", calls[i]); });
}

const render::DrawList& GUIPassRunner::RepaintList() { return Keep().repaint; }

}  // namespace engine
