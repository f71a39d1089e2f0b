#pragma once
// Pointer, keys and named buttons.
//
// Pointer convention: positions are in pixels from the BOTTOM-left corner of
// the screen (x right, y up), as Camera::ScreenPointToRay takes them; the
// GUI converts to its top-left convention. The position stays where it was
// after the pointer is released.
//
// "Down"/"up this frame" flags are set by the injection calls and cleared
// at the end of each frame, so an injection made before RunFrame (or in its
// input hook) is seen by that frame.

#include <string>

#include "platform/engine/Math.h"

namespace engine {

enum class KeyCode { Escape = 27 };

class Input {
public:
    // Button 0 is the primary pointer (mouse or first touch).
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool GetMouseButton(int button);
    // z is 0.
    static Vector3 mousePosition();
    // True in every frame in which the key is held down.
    static bool GetKey(int keyCode);
    static bool GetKey(KeyCode key) { return GetKey(static_cast<int>(key)); }
    // True in the frame in which the named button went down.
    static bool GetButtonDown(const std::string& buttonName);

    // Injection (runner and tests), positions in the convention above.
    static void InjectPointerDown(Vector2 position);
    static void InjectPointerUp(Vector2 position);
    static void InjectPointerMove(Vector2 position);
    static void SetKeyHeld(int keyCode, bool held);
    static void InjectButtonDown(const std::string& buttonName);
};

}  // namespace engine
