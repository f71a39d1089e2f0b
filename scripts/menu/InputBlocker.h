#pragma once
// InputBlocker: a full-screen box drawn under a screen that covers the camera
// view. Every touch that goes down or up while it is drawn counts as used,
// wherever it lies, and a touch that goes down while it is drawn stays used
// through its release.
//
// Its rectangle is the screen as it was when the blocker was made; it does
// not follow a later turn of the screen.

#include <memory>

#include "platform/engine/Math.h"
#include "platform/engine/gui/GUIStyle.h"
#include "scripts/menu/MenuWidget.h"

namespace scripts {

class InputBlocker : public MenuWidget {
public:
    // Reads the screen size and loads the blocker background (none when the
    // resource is missing or not a texture: the box then has no background).
    InputBlocker();

    void Draw() override;

    const engine::Rect& rect() const { return rect_; }
    const std::shared_ptr<engine::GUIStyle>& style() const { return style_; }

private:
    engine::Rect rect_;
    std::shared_ptr<engine::GUIStyle> style_;
};

}  // namespace scripts
