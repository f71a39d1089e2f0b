#pragma once
// MenuButton: a text or picture button at a pixel rectangle. It takes no room
// in a page (height and width 0). A completed press raises Clicked and marks
// the touch as used; without listeners a press has no effect at all.

#include <memory>
#include <string>

#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/gui/GUIStyle.h"
#include "scripts/menu/MenuWidget.h"

namespace scripts {

class MenuButton : public MenuWidget {
public:
    // A picture button; its text is empty.
    MenuButton(std::shared_ptr<engine::GUIStyle> style, engine::Ref<engine::Texture> image, engine::Rect rect);
    // A text button; it has no picture.
    MenuButton(std::shared_ptr<engine::GUIStyle> style, std::string text, engine::Rect rect);

    // Draws the picture while it is alive, else the text (so a destroyed
    // picture leaves the picture button's empty text).
    void Draw() override;

    engine::Event<> Clicked;

    const engine::Rect& rect() const { return rect_; }
    const std::string& text() const { return text_; }

private:
    engine::Ref<engine::Texture> image_;
    engine::Rect rect_;
    std::shared_ptr<engine::GUIStyle> style_;
    std::string text_;
};

}  // namespace scripts
