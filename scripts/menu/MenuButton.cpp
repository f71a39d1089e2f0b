/*
 * Draws a button through the engine's GUI and turns a completed press into a Clicked event, then
 * tells TouchGestures that the touch is spent.
 */
#include "scripts/menu/MenuButton.h"

#include "platform/engine/gui/GUI.h"
#include "scripts/flow/TouchGestures.h"

namespace scripts {

MenuButton::MenuButton(std::shared_ptr<engine::GUIStyle> style, engine::Ref<engine::Texture> image,
                       engine::Rect rect)
    : image_(std::move(image)), rect_(rect), style_(std::move(style)) {}

MenuButton::MenuButton(std::shared_ptr<engine::GUIStyle> style, std::string text, engine::Rect rect)
    : rect_(rect), style_(std::move(style)), text_(std::move(text)) {}

void MenuButton::Draw() {
    const bool completed = image_ ? engine::GUI::Button(rect_, image_, style_)
                                  : engine::GUI::Button(rect_, text_, style_);
    // Leaving here keeps the touch free, so a button without listeners still lets TouchGestures
    // count the tap.
    if (!completed || !Clicked.HasHandlers()) return;
    Clicked.Raise();
    TouchGestures::inputConsumed = true;
}

}  // namespace scripts
