#pragma once
// RelativeRect: a rectangle as fractions of the screen width. All four values
// are scaled by the width (read afresh at each conversion), none by the
// height, so a page keeps its proportions when the screen turns.

#include "platform/engine/Math.h"

namespace scripts {

class RelativeRect {
public:
    RelativeRect(float x, float y, float width, float height);

    // The rectangle in pixels on the current screen.
    engine::Rect ToScreen() const;

    float x;
    float y;
    float width;
    float height;
};

}  // namespace scripts
