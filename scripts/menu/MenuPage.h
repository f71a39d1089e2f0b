#pragma once
// MenuPage: a menu screen built from the toolkit's widgets.
//
// The page owns six styles and a list of widgets that begins with a
// full-screen InputBlocker. Each row builder places a new full-width row at
// the cursor and moves the cursor down by the row's height, so rows stack
// from the top without gaps (AddSpace makes room). Buttons sit at a pixel
// rectangle of the caller's choosing and leave the cursor alone.
//
// The styles' content offsets and the blocker keep the screen size of
// construction; the rows follow the current screen width at every draw, and
// so does the size of their letters (a share of the row's height; buttons'
// letters keep the size of construction, like their rectangles). A
// row whose background resource is missing cannot be sized: its builder
// throws NullReferenceException and adds nothing.
//
// Use: construct on the main thread, call the builders top to bottom,
// subscribe to the returned widgets' events, then call Draw from OnGUI.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Assets.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/gui/GUIStyle.h"
#include "scripts/menu/MenuButton.h"
#include "scripts/menu/MenuLabel.h"
#include "scripts/menu/MenuRadioGroup.h"
#include "scripts/menu/MenuToggle.h"
#include "scripts/menu/MenuWidget.h"

namespace scripts {

class MenuPage {
public:
    MenuPage();

    // The tall-screen font above 1500 pixels of height, else the low-density
    // font below 170 dpi, else the default font; none when the resource is
    // missing or not a font.
    static engine::Ref<engine::Font> PickFont();

    // Draws every widget in the order added (the blocker first, under all).
    void Draw();

    std::shared_ptr<MenuLabel> AddLabel(const std::string& text);
    std::shared_ptr<MenuLabel> AddNote(const std::string& text);
    std::shared_ptr<MenuToggle> AddToggle(const std::string& text);
    std::shared_ptr<MenuToggle> AddCheckToggle(const std::string& text, bool isOn);
    std::shared_ptr<MenuToggle> AddOptionToggle(const std::string& text, bool isOn);
    // The cursor moves to the group's GetHeight, an absolute y.
    std::shared_ptr<MenuRadioGroup> AddRadioGroup(const std::vector<std::string>& texts, int selected);
    std::shared_ptr<MenuButton> AddButton(const std::string& text, engine::Rect rect);
    std::shared_ptr<MenuButton> AddImageButton(const engine::Ref<engine::Texture>& picture, engine::Rect rect);
    // Moves the cursor by `amount` units (up when negative).
    void AddSpace(float amount);

    const std::vector<std::shared_ptr<MenuWidget>>& widgets() const { return widgets_; }
    float cursorY() const { return cursorY_; }

    const std::shared_ptr<engine::GUIStyle>& labelStyle() const { return labelStyle_; }
    const std::shared_ptr<engine::GUIStyle>& plainToggleStyle() const { return plainToggleStyle_; }
    const std::shared_ptr<engine::GUIStyle>& checkToggleStyle() const { return checkToggleStyle_; }
    const std::shared_ptr<engine::GUIStyle>& optionToggleStyle() const { return optionToggleStyle_; }
    const std::shared_ptr<engine::GUIStyle>& buttonStyle() const { return buttonStyle_; }
    const std::shared_ptr<engine::GUIStyle>& noteStyle() const { return noteStyle_; }

private:
    template <class Row>
    std::shared_ptr<Row> AddRow(std::shared_ptr<Row> row);
    // Sizes the row styles' letters for the current screen width.
    void SizeRowTexts();

    std::vector<std::shared_ptr<MenuWidget>> widgets_;
    float cursorY_ = 0;  // units
    std::shared_ptr<engine::GUIStyle> labelStyle_;
    std::shared_ptr<engine::GUIStyle> plainToggleStyle_;
    std::shared_ptr<engine::GUIStyle> checkToggleStyle_;
    std::shared_ptr<engine::GUIStyle> optionToggleStyle_;
    std::shared_ptr<engine::GUIStyle> buttonStyle_;
    std::shared_ptr<engine::GUIStyle> noteStyle_;
};

}  // namespace scripts
