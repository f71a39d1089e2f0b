#pragma once
// The GUI event of the pass that is running. (Named GUIEvent because
// engine::Event is the engine's callback list.)
//
// Each frame the pass runner sends, in this order: Layout; MouseDown when
// the primary pointer went down this frame; MouseDrag when it is held and
// has moved since the previous frame; MouseUp when it went up this frame;
// Repaint. Only Repaint records drawing. A control that takes an event
// marks it used: later controls in the same pass see EventType::Used.

#include "platform/engine/Math.h"

namespace engine {

enum class EventType : int {
    MouseDown = 0,
    MouseUp = 1,
    MouseDrag = 3,
    Repaint = 7,
    Layout = 8,
    Used = 12,
};

class GUIEvent {
public:
    EventType type = EventType::Layout;
    // The pointer in screen pixels from the top-left corner (before the GUI
    // matrix), for every event type.
    Vector2 mousePosition;
    // For MouseDrag: the movement since the previous pointer event.
    Vector2 delta;

    void Use() { type = EventType::Used; }

    // The event of the running pass; outside a pass, a Layout event.
    static GUIEvent& current();
};

}  // namespace engine
