#pragma once
// GUIPassRunner: runs the GUI passes of a frame and keeps what the Repaint
// pass drew.
//
// Install() puts RunFramePasses in the engine's GuiPasses hook and registers
// the ".guiskin" loader; call it after every Engine::Reset (which clears the
// hooks). Each frame it reads the primary pointer from Input (converting to
// the GUI's top-left convention with the screen height) and runs the passes
// listed in GUIEvent.h; in each pass it calls OnGUI of
// Engine::GuiBehaviours() through Engine::CallOnGUI, each call starting from
// the identity matrix and the built-in skin with no open area, scroll view
// or group. Whatever a failed OnGUI left open is closed before the next call.

#include <functional>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/gui/GUIEvent.h"
#include "platform/engine/render/DrawList.h"

namespace engine {

class GUIPassRunner {
public:
    static void Install();
    // Forgets the pointer's owner, the layout and the last repaint list.
    static void Reset();

    // What the GuiPasses hook runs.
    static void RunFramePasses();

    // One pass of `type` with the pointer at `pointer` (screen pixels,
    // top-left origin) over `calls`, each like one OnGUI (tests, benchmark).
    // An exception escaping a call is logged at error level like a failing
    // OnGUI and the pass goes on with the next call.
    static void RunPass(EventType type, Vector2 pointer, const std::vector<std::function<void()>>& calls);

    // The commands the last Repaint pass recorded, in screen pixels.
    static const render::DrawList& RepaintList();
};

}  // namespace engine
