#pragma once
// MenuToggle: a full-width row that flips its state on each completed press.
// Listeners of ValueChanged get the new state, and then the touch counts as
// used; without listeners the state still flips but the touch stays free.

#include <memory>
#include <string>

#include "platform/engine/Event.h"
#include "platform/engine/gui/GUIStyle.h"
#include "scripts/menu/MenuWidget.h"
#include "scripts/menu/RelativeRect.h"

namespace scripts {

class MenuToggle : public MenuWidget {
public:
    // The row is placed at y units and is as high as the style's normal
    // background; throws NullReferenceException without one.
    MenuToggle(std::string text, bool isOn, std::shared_ptr<engine::GUIStyle> style, float y);

    void Draw() override;
    float GetHeight() const override { return backgroundHeight_; }
    float GetWidth() const override { return backgroundWidth_; }

    const std::string& Text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    bool IsOn() const { return isOn_; }
    // Changes the state without raising ValueChanged.
    void SetIsOn(bool value) { isOn_ = value; }

    engine::Event<bool> ValueChanged;

    const RelativeRect& rect() const { return rect_; }
    const std::shared_ptr<engine::GUIStyle>& style() const { return style_; }

private:
    void Flip(bool value);

    RelativeRect rect_;
    bool pressed_ = false;  // what the engine's toggle returned in the last draw
    bool isOn_;
    std::shared_ptr<engine::GUIStyle> style_;
    float backgroundHeight_ = 0;
    float backgroundWidth_ = 0;
    std::string text_;
};

}  // namespace scripts
