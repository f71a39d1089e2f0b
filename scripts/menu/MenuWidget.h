#pragma once
// MenuWidget: the base of the menu toolkit's widgets.
//
// Widgets persist between frames; their drawing is immediate: Draw runs in
// every GUI pass while the widget's screen is shown, and a widget handles
// its touch and raises its events from inside Draw. A widget that passed a
// touch on to a listener sets TouchGestures::inputConsumed, so that the
// touch does not also count as a tap on the camera view.
//
// Units: labels, toggles and radio rows are placed in units of a reference
// width of 800 (one unit is an 800th of the screen width, in x and y alike),
// and a row is as many units high as its style's normal background is pixels
// high. Buttons and the blocker use plain pixel rectangles.

#include <memory>

#include "platform/engine/Assets.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/gui/GUIStyle.h"

namespace scripts {

// Every screen is this many units wide.
inline constexpr float kReferenceWidth = 800.0f;

class MenuWidget {
public:
    virtual ~MenuWidget() = default;

    // Draws the widget and handles its touch.
    virtual void Draw() {}
    // The room the widget takes in a page, in units.
    virtual float GetHeight() const { return 0; }
    // Reserved for later widget kinds; no widget overrides it yet.
    virtual void SpareHook1() {}
    // The widget's width in units.
    virtual float GetWidth() const { return 0; }
    // Reserved like SpareHook1.
    virtual void SpareHook2() {}

    // The high-density font on a dense screen (above 260 dpi, or exactly
    // 1200 x 1848 pixels), else the default font; none when the resource is
    // missing or not a font.
    static engine::Ref<engine::Font> PickFont();

protected:
    // The pixel size of the style's normal background. Throws
    // NullReferenceException when there is no style or no background, since
    // such a row cannot be sized.
    static engine::Vector2 NormalBackgroundSize(const std::shared_ptr<engine::GUIStyle>& style);
};

}  // namespace scripts
