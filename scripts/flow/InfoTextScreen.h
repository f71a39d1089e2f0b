#pragma once
// InfoTextScreen: the information text, with a title bar across the top, the
// text in a vertical scroll view, and one button in a bottom bar that
// invokes onClose. Measures are pixels scaled by GetUiScale; the skin and
// fonts are chosen once, in Init, by the screen's density and height.

#include <memory>
#include <string>

#include "platform/engine/Assets.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/gui/GUISkin.h"
#include "platform/engine/gui/GUIStyle.h"
#include "scripts/flow/ScreenBase.h"
#include "scripts/menu/InputBlocker.h"

namespace scripts {

class InfoTextScreen : public ScreenBase {
public:
    // Button height, unscaled, when the button background is missing.
    static constexpr float kDefaultButtonHeight = 60.0f;
    // The title bar's height, unscaled.
    static constexpr float kTitleBarHeight = 80.0f;

    InfoTextScreen() = default;

    void set_Title(std::string value) { title_ = std::move(value); }
    // Invoked when the button is pressed.
    engine::Event<> onClose;

    // min(screen width, screen height) / 480.
    static float GetUiScale();

    void Init() override;
    // Keeps everything loaded: a later visit draws with the same resources.
    void Release() override {}
    void Draw(bool visible) override;

    // Where Draw puts things, in screen pixels, for the screen as it is now.
    struct Layout {
        engine::Rect titleBar;
        engine::Rect titleText;
        engine::Rect textArea;
        engine::Vector2 scrollViewSize;
        engine::Rect button;
        float bottomBarHeight = 0;
    };
    Layout ComputeLayout() const;

    const engine::Ref<engine::GUISkin>& skin() const { return skin_; }
    const std::shared_ptr<engine::GUIStyle>& titleStyle() const { return titleStyle_; }
    const std::shared_ptr<engine::GUIStyle>& buttonStyle() const { return buttonStyle_; }
    engine::Vector2 scrollPosition() const { return scrollPosition_; }
    float titleBarHeight() const { return titleBarHeight_; }
    float bottomBarHeight() const { return bottomBarHeight_; }

private:
    void ChooseSkinAndFonts();
    void ApplySkin(const char* skinPath, const char* labelFont, const char* barFont);
    float ButtonHeight(float scale) const;
    std::string Text() const;

    engine::Ref<engine::TextAsset> textAsset_;
    std::shared_ptr<engine::GUIStyle> titleStyle_;
    std::shared_ptr<engine::GUIStyle> buttonStyle_;
    std::string title_;
    engine::Ref<engine::GUISkin> skin_;
    engine::Vector2 scrollPosition_;
    float bottomBarHeight_ = 80.0f;
    float titleBarHeight_ = 80.0f;
    std::shared_ptr<InputBlocker> background_;
};

}  // namespace scripts
