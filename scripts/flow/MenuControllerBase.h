#pragma once
// MenuControllerBase: how the screen flow drives the options menu, a scene
// component that the flow reaches only through this class.
//
// The two events are owned by the implementation; the flow adds its
// handlers to them when it starts and removes them (by target and method)
// when it is released.

#include "platform/engine/Event.h"
#include "platform/engine/ScriptBehaviour.h"

namespace scripts {

class MenuControllerBase : public engine::ScriptBehaviour {
public:
    // Raised when the menu wants to close.
    virtual engine::Event<>& Closed() = 0;
    // Raised when the menu asks for the information screen.
    virtual engine::Event<>& InfoRequested() = 0;

    // Once, when the splash time is over.
    virtual void Init() = 0;
    // When the flow is released (possibly without a preceding Init).
    virtual void Release() = 0;
    // In every GUI pass, first with false; with true while the menu is shown.
    virtual void DrawMenu(bool visible) = 0;
    // A single tap on the camera view.
    virtual void OnTap() = 0;
};

}  // namespace scripts
