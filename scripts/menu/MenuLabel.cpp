/*
 * Sizes a text row once from its style's background, then maps it to the current screen at each
 * draw.
 */
#include "scripts/menu/MenuLabel.h"

#include "platform/engine/gui/GUI.h"

namespace scripts {

MenuLabel::MenuLabel(std::string text, std::shared_ptr<engine::GUIStyle> style, float y)
    : rect_(0, 0, 1, 0), style_(std::move(style)), text_(std::move(text)) {
    const engine::Vector2 size = NormalBackgroundSize(style_);
    backgroundWidth_ = size.x;
    backgroundHeight_ = size.y;
    // Must follow the size assignments, because GetHeight reads backgroundHeight_: a background 64
    // high at y 96 gives y 0.12 and height 0.08.
    rect_ = RelativeRect(0, y / kReferenceWidth, 1, GetHeight() / kReferenceWidth);
}

void MenuLabel::Draw() { engine::GUI::Label(rect_.ToScreen(), text_, style_); }

}  // namespace scripts
