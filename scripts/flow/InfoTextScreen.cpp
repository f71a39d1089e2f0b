#include "scripts/flow/InfoTextScreen.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Resources.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/gui/GUI.h"
#include "platform/engine/gui/GUILayout.h"
#include "scripts/flow/ScreenResources.h"
#include "scripts/menu/Resources.h"
#include "scripts/menu/TextSizing.h"

namespace scripts {

namespace {

engine::Ref<engine::Font> LoadFont(const char* path) { return engine::Resources::Load<engine::Font>(path); }

}  // namespace

// The shorter side counts, so turning the device does not change the scale: 1080 x 1920 and 1920 x
// 1080 both give 2.25.
float InfoTextScreen::GetUiScale() {
    return static_cast<float>(std::min(engine::Screen::width(), engine::Screen::height())) / 480.0f;
}

void InfoTextScreen::Init() {
    textAsset_ = engine::Resources::Load<engine::TextAsset>(screen_resources::kInformationText);
    background_ = std::make_shared<InputBlocker>();
    titleStyle_ = std::make_shared<engine::GUIStyle>();
    buttonStyle_ = std::make_shared<engine::GUIStyle>();
    titleStyle_->normal.background = engine::Resources::Load<engine::Texture2D>(screen_resources::kTitleBarBackground);
    buttonStyle_->normal.background = engine::Resources::Load<engine::Texture2D>(screen_resources::kButtonBackground);
    ChooseSkinAndFonts();
    buttonStyle_->normal.textColor = engine::Color::white();
    titleStyle_->alignment = engine::TextAnchor::MiddleLeft;
    buttonStyle_->alignment = engine::TextAnchor::MiddleCenter;
    // The bars grow with the scale, and so do their letters.
    const float scale = GetUiScale();
    titleStyle_->fontSize = text_sizing::PixelSizeForRow(kTitleBarHeight * scale);
    buttonStyle_->fontSize = text_sizing::PixelSizeForRow(ButtonHeight(scale));
    // The skin's text size suits the screen's density; on a narrow screen it
    // is held to the title's, so that its longest words fit the width.
    if (skin_) skin_->label().fontSize = std::min(skin_->label().fontSize, titleStyle_->fontSize);
}

// The comparisons are strict, so exactly 300 dpi takes the medium skin and exactly 260 the
// standard one, as does a dpi of 0.
void InfoTextScreen::ChooseSkinAndFonts() {
    namespace paths = resource_paths;
    const float dpi = engine::Screen::dpi();
    if (dpi > 300.0f) {
        ApplySkin(screen_resources::kHighDensitySkin, paths::kDefaultFont, paths::kHighDensityFont);
    } else if (dpi > 260.0f) {
        ApplySkin(screen_resources::kMediumDensitySkin, paths::kDefaultFont, paths::kHighDensityFont);
    } else {
        ApplySkin(screen_resources::kStandardSkin, paths::kLowDensityFont, paths::kDefaultFont);
    }
    // Height has the last word: this second ApplySkin replaces the skin and the bar fonts just
    // chosen by density. A 1080 x 1920 screen at 400 dpi thus ends up with the tall-screen set.
    if (engine::Screen::height() > 1500)
        ApplySkin(screen_resources::kTallScreenSkin, paths::kTallScreenFont, paths::kTallScreenFont);
}

void InfoTextScreen::ApplySkin(const char* skinPath, const char* labelFont, const char* barFont) {
    skin_ = engine::Resources::Load<engine::GUISkin>(skinPath);
    // A missing skin leaves the built-in one for the text; the bars still
    // get their fonts, so the screen and its button are still drawn.
    if (skin_) skin_->label().font = LoadFont(labelFont);
    titleStyle_->font = LoadFont(barFont);
    buttonStyle_->font = LoadFont(barFont);
}

float InfoTextScreen::ButtonHeight(float scale) const {
    // The conditional produces a temporary, and binding it to a const reference keeps it alive
    // until the function returns.
    const auto& picture = buttonStyle_ ? buttonStyle_->normal.background : engine::Ref<engine::Texture2D>();
    // At scale 2, a picture 50 pixels high gives a button of 100 pixels, and a missing one gives
    // 120.
    const float unscaled = picture ? static_cast<float>(picture->height()) : kDefaultButtonHeight;
    return scale * unscaled;
}

std::string InfoTextScreen::Text() const { return textAsset_ ? textAsset_->text() : std::string(); }

InfoTextScreen::Layout InfoTextScreen::ComputeLayout() const {
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    const float s = GetUiScale();
    Layout layout;
    const float titleBar = kTitleBarHeight * s;
    const float buttonHeight = ButtonHeight(s);
    layout.bottomBarHeight = 2.0f * (10.0f * s) + buttonHeight;
    layout.titleBar = {0, 0, width, titleBar};
    layout.titleText = {20.0f * s, 0, width, titleBar};
    layout.textArea = {20.0f * s, titleBar + 5.0f * s, width - 20.0f * s,
                       height - layout.bottomBarHeight - titleBar - 5.0f * s};
    layout.scrollViewSize = {width - 20.0f * s, height - layout.bottomBarHeight - titleBar};
    const float buttonWidth = width / 1.5f;
    const float halfWidth = static_cast<float>(engine::Screen::width() / 2);  // integer half, as laid out
    layout.button = {halfWidth - buttonWidth / 2.0f, height - layout.bottomBarHeight + 10.0f * s, buttonWidth,
                     buttonHeight};
    return layout;
}

void InfoTextScreen::Draw(bool visible) {
    if (!visible) return;
    if (!background_ || !titleStyle_ || !buttonStyle_) throw engine::NullReferenceException();
    const Layout layout = ComputeLayout();
    titleBarHeight_ = layout.titleBar.height;
    // Later calls paint over earlier ones, so the background has to come before the bars and the
    // text.
    background_->Draw();
    engine::GUI::Box(layout.titleBar, "", titleStyle_);
    engine::GUI::Box(layout.titleText, title_, titleStyle_);
    bottomBarHeight_ = layout.bottomBarHeight;
    // Set before the label is drawn, as the label takes its font from the current skin; the bars
    // and the button bring their own styles.
    if (skin_) engine::GUI::set_skin(skin_);

    engine::GUILayout::BeginArea(layout.textArea);
    // The returned position must be stored and passed in again, or the text would jump back in the
    // next pass.
    scrollPosition_ = engine::GUILayout::BeginScrollView(scrollPosition_, false, false,
                                                         engine::GUILayout::Width(layout.scrollViewSize.x),
                                                         engine::GUILayout::Height(layout.scrollViewSize.y));
    engine::GUILayout::BeginHorizontal();
    engine::GUILayout::Label(Text());
    engine::GUILayout::FlexibleSpace();
    engine::GUILayout::EndHorizontal();
    engine::GUILayout::EndScrollView();
    engine::GUILayout::EndArea();

    // Button stands first in the condition because the call also draws it; with the test for
    // handlers in front, a screen without handlers would show no button.
    if (engine::GUI::Button(layout.button, screen_texts::kInfoButton, buttonStyle_) && onClose.HasHandlers())
        onClose.Raise();
}

}  // namespace scripts
