/*
 * Shows a stored on/off state through the engine's toggle and treats a differing return value as a
 * press.
 */
#include "scripts/menu/MenuToggle.h"

#include "platform/engine/gui/GUI.h"
#include "scripts/flow/TouchGestures.h"

namespace scripts {

MenuToggle::MenuToggle(std::string text, bool isOn, std::shared_ptr<engine::GUIStyle> style, float y)
    : rect_(0, 0, 1, 0), isOn_(isOn), style_(std::move(style)), text_(std::move(text)) {
    const engine::Vector2 size = NormalBackgroundSize(style_);
    backgroundWidth_ = size.x;
    backgroundHeight_ = size.y;
    // Needs backgroundHeight_ to be set first, since GetHeight returns it.
    rect_ = RelativeRect(0, y / kReferenceWidth, 1, GetHeight() / kReferenceWidth);
}

void MenuToggle::Draw() {
    pressed_ = engine::GUI::Toggle(rect_.ToScreen(), isOn_, text_, style_);
    if (pressed_ != isOn_) Flip(pressed_);
}

void MenuToggle::Flip(bool value) {
    // Stored before the event, so listeners find IsOn already matching the value they receive, and
    // a SetIsOn call of their own is not overwritten.
    isOn_ = value;
    if (!ValueChanged.HasHandlers()) return;
    ValueChanged.Raise(value);
    TouchGestures::inputConsumed = true;
}

}  // namespace scripts
