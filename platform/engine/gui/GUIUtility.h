#pragma once
// GUIUtility: the GUI matrix helpers and the pointer-owning control.

#include "platform/engine/Math.h"

namespace engine {

class GUIUtility {
public:
    // Scales everything drawn afterwards in this pass by `scale` about
    // `pivotPoint` (screen pixels, top-left origin), composed with the
    // current GUI matrix: the new matrix is scale-about-pivot * current.
    static void ScaleAroundPivot(Vector2 scale, Vector2 pivotPoint);

    // A point in the current GUI space (matrix, areas, scroll views) as
    // screen pixels, and back.
    static Vector2 GUIToScreenPoint(Vector2 guiPoint);
    static Vector2 ScreenToGUIPoint(Vector2 screenPoint);

    // The id of the control that holds the pointer, 0 for none.
    static int hotControl();
};

}  // namespace engine
