#pragma once
// GUI: immediate-mode controls at pixel rectangles, called from OnGUI.
//
// Rectangles are in pixels from the top-left corner of the current area
// (GUILayout::BeginArea) or scroll view, or of the screen outside both; they
// go through the GUI matrix to the screen. Drawing is clipped to the
// innermost area or scroll view. A pointer press hits a control when the
// pointer, taken back through the inverse GUI matrix, the area offsets and
// the scroll offset, lies inside the control's rectangle and inside the clip
// rectangle.
//
// Presses: on MouseDown the first control drawn that holds the pointer takes
// it (later controls do not see that press). A press is completed when the
// pointer goes up over the control that took it; dragging out and back in
// before the release still completes it, releasing outside does not.
//
// Every OnGUI call of every pass (see GUIEvent) starts with the identity
// matrix, the built-in skin and nothing open; nothing set in one call
// survives into the next.

#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/gui/GUISkin.h"
#include "platform/engine/gui/GUIStyle.h"

namespace engine {

class GUI {
public:
    // The current skin; setting none puts back the built-in skin. A skin
    // destroyed while current counts as the built-in skin.
    static Ref<GUISkin> skin();
    static void set_skin(const Ref<GUISkin>& value);

    // Only the scale and translation parts are used.
    static Matrix4x4 matrix();
    static void set_matrix(const Matrix4x4& value);

    // Draws the style's normal background and the text; takes no input.
    static void Box(const Rect& rect, const std::string& text);
    static void Box(const Rect& rect, const std::string& text, GUIStyleParam style);

    // Draws like a box (background included); takes no input.
    static void Label(const Rect& rect, const std::string& text);
    static void Label(const Rect& rect, const std::string& text, GUIStyleParam style);

    // True in the event in which a press on the button is completed. A
    // picture is drawn as large as fits the rectangle, aspect kept, placed by
    // the style's alignment; a none picture draws nothing but the background.
    static bool Button(const Rect& rect, const std::string& text);
    static bool Button(const Rect& rect, const std::string& text, GUIStyleParam style);
    static bool Button(const Rect& rect, const Ref<Texture>& image);
    static bool Button(const Rect& rect, const Ref<Texture>& image, GUIStyleParam style);

    // Returns !value in the event in which a press on it is completed, else
    // value. Draws normal while off, active while held, onNormal while on.
    static bool Toggle(const Rect& rect, bool value, const std::string& text);
    static bool Toggle(const Rect& rect, bool value, const std::string& text, GUIStyleParam style);

    // The texture stretched over the rectangle; none draws nothing.
    static void DrawTexture(const Rect& rect, const Ref<Texture>& image);
};

}  // namespace engine
