#pragma once
// MenuLabel: a full-width row of text over its style's background; it
// handles no touch.

#include <memory>
#include <string>

#include "platform/engine/gui/GUIStyle.h"
#include "scripts/menu/MenuWidget.h"
#include "scripts/menu/RelativeRect.h"

namespace scripts {

class MenuLabel : public MenuWidget {
public:
    // The row is placed at y units and is as high as the style's normal
    // background; throws NullReferenceException without one.
    MenuLabel(std::string text, std::shared_ptr<engine::GUIStyle> style, float y);

    void Draw() override;
    float GetHeight() const override { return backgroundHeight_; }
    float GetWidth() const override { return backgroundWidth_; }

    const RelativeRect& rect() const { return rect_; }
    const std::string& text() const { return text_; }
    const std::shared_ptr<engine::GUIStyle>& style() const { return style_; }

private:
    RelativeRect rect_;
    std::shared_ptr<engine::GUIStyle> style_;
    std::string text_;
    float backgroundWidth_ = 0;
    float backgroundHeight_ = 0;
};

}  // namespace scripts
