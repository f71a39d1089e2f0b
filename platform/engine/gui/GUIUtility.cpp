/*
 * Maps between GUI points and screen pixels: scaling rewrites the current pass's matrix, while the
 * two conversions add or subtract the innermost origin on opposite sides of the absolute-to-screen
 * step, so each undoes the other's offset.
 */
#include "platform/engine/gui/GUIUtility.h"

#include "platform/engine/gui/GUIState.h"

namespace engine {

using namespace guistate;

void GUIUtility::ScaleAroundPivot(Vector2 scale, Vector2 pivotPoint) {
    const Vector3 pivot(pivotPoint.x, pivotPoint.y, 0);
    // The rightmost factor applies first: with scale 2 and pivot 10, x = 15 becomes 5, then 10,
    // then 20.
    const Matrix4x4 about = Matrix4x4::Translate(pivot) * Matrix4x4::Scale(Vector3(scale.x, scale.y, 1)) *
                            Matrix4x4::Translate(-pivot);
    Pass& p = CurrentPass();
    p.matrix = about * p.matrix;
}

Vector2 GUIUtility::GUIToScreenPoint(Vector2 guiPoint) {
    const Vector2 origin = Inner().origin;
    return AbsoluteToScreen(Vector2(guiPoint.x + origin.x, guiPoint.y + origin.y));
}

Vector2 GUIUtility::ScreenToGUIPoint(Vector2 screenPoint) {
    const Vector2 absolute = ScreenToAbsolute(screenPoint);
    const Vector2 origin = Inner().origin;
    return Vector2(absolute.x - origin.x, absolute.y - origin.y);
}

int GUIUtility::hotControl() { return Keep().hotControl; }

}  // namespace engine
