/*
 * Builds the options page in Init and draws it on request. A visible Draw needs Init to have run
 * and throws without a page, while a hidden one returns before that check.
 */
#include "scripts/ar/ArOptionsMenu.h"

#include "platform/engine/Exceptions.h"
#include "platform/engine/Screen.h"
#include "scripts/flow/ScreenResources.h"

namespace scripts {

void ArOptionsMenu::Init() {
    page = std::make_shared<MenuPage>();
    title = page->AddLabel(options_texts::kTitle);
    infoToggle = page->AddToggle(screen_texts::kInfoTitle);
    page->AddSpace(kSpaceAfterInfoSwitch);
    fullscreenToggle = page->AddCheckToggle(options_texts::kFullscreenSwitch, false);
    page->AddSpace(kSpaceAfterFullscreenSwitch);
    closeButton = page->AddButton(screen_texts::kQuit,
                                  CloseButtonRect(engine::Screen::width(), engine::Screen::height()));
}

void ArOptionsMenu::Release() {
    fullscreenToggle.reset();
    title.reset();
    infoToggle.reset();
}

void ArOptionsMenu::Draw(bool visible) {
    if (!visible) return;
    if (!page) throw engine::NullReferenceException();
    page->Draw();
}

// Scales from the 800-unit reference by width alone. On a 1600 by 900 screen the offset is 160000
// / 800 = 200, so the top is 700 and the height 140, which leaves 60 pixels free below the button.
engine::Rect ArOptionsMenu::CloseButtonRect(int screenWidth, int screenHeight) {
    const float width = static_cast<float>(screenWidth);
    const float top = static_cast<float>(screenHeight) - static_cast<float>(screenWidth * 100) / 800.0f;
    const float height = static_cast<float>(screenWidth * 70) / 800.0f;
    return {0.0f, top, width, height};
}

}  // namespace scripts
