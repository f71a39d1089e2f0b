#pragma once
// ArOptionsMenu: the options menu drawn over the camera view. A title row,
// the information switch, the full-screen check switch and a close button
// across the bottom of the screen, on a page that blocks the camera view's
// input below it.
//
// The page is built once by Init; its rows follow the screen width at every
// draw, the close button keeps the rectangle of the screen size at Init.
// Release lets go of the title and the two switches but keeps the page and
// the close button, so a later Draw still has something to draw.
//
// The menu also keeps the focus mode that the camera last accepted from the
// options controller's focus code.

#include <memory>

#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/kit/KitTypes.h"
#include "scripts/flow/ScreenBase.h"
#include "scripts/menu/MenuButton.h"
#include "scripts/menu/MenuLabel.h"
#include "scripts/menu/MenuPage.h"
#include "scripts/menu/MenuTexts.h"
#include "scripts/menu/MenuToggle.h"

namespace scripts {

namespace options_texts {
inline constexpr const char* kTitle = menu_texts::kOptionsTitle;
inline constexpr const char* kFullscreenSwitch = "Play videos full screen";
inline constexpr const char* kExtendedTrackingFailed = "Extended tracking could not be switched on every image target";
}  // namespace options_texts

class ArOptionsMenu : public ScreenBase {
public:
    // Units of the 800-unit reference width.
    static constexpr float kSpaceAfterInfoSwitch = 2.0f;
    static constexpr float kSpaceAfterFullscreenSwitch = 16.0f;

    void Init() override;
    void Release() override;
    void Draw(bool visible) override;

    // The close button's pixel rectangle on a screen of that size: the full
    // width, 70 units high, its top 100 units above the bottom edge.
    static engine::Rect CloseButtonRect(int screenWidth, int screenHeight);

    kit::CameraFocusMode FocusMode() const { return focusMode; }
    void SetFocusMode(kit::CameraFocusMode mode) { focusMode = mode; }

    // Offered for listeners; the menu itself never raises it.
    engine::Event<> Notified;
    void RaiseNotified() const { Notified.Raise(); }

    // None before Init; the first three are none again after Release.
    const std::shared_ptr<MenuToggle>& InfoToggle() const { return infoToggle; }
    const std::shared_ptr<MenuLabel>& Title() const { return title; }
    const std::shared_ptr<MenuToggle>& FullscreenToggle() const { return fullscreenToggle; }
    const std::shared_ptr<MenuButton>& CloseButton() const { return closeButton; }
    const std::shared_ptr<MenuPage>& Page() const { return page; }

private:
    std::shared_ptr<MenuToggle> infoToggle;
    std::shared_ptr<MenuLabel> title;
    std::shared_ptr<MenuToggle> fullscreenToggle;
    std::shared_ptr<MenuButton> closeButton;
    kit::CameraFocusMode focusMode = kit::CameraFocusMode::Fixed;
    std::shared_ptr<MenuPage> page;
};

}  // namespace scripts
