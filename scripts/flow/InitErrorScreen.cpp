/*
 * Turns a kit error code into a title and message and draws them in a box scaled about the screen
 * centre. InitStyles must run before Draw, but SetError may come before InitStyles, as it does
 * when the kit has failed before AppRoot registers its callback; the two write separate fields.
 * Draw leaves the scaling to the GUI transform, while QuitButtonOnScreen works out the same
 * transform by hand, so a change to the box's placement or scale has to reach both.
 */
#include "scripts/flow/InitErrorScreen.h"

#include <algorithm>
#include <map>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/gui/GUI.h"
#include "platform/engine/gui/GUILayout.h"
#include "platform/engine/gui/GUIUtility.h"
#include "scripts/flow/ScreenResources.h"
#include "scripts/flow/ScreenTextSizes.h"
#include "scripts/menu/Resources.h"

namespace scripts {

namespace {

const engine::Registrar<InitErrorScreen> kRegistrar("InitErrorScreen");

// The kit's init error codes and what they mean to the user.
const std::map<int, std::string>& Messages() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::map<int, std::string> messages = {
        {-1, "The camera could not be opened. Close other apps that use the camera and start this app again."},
        {-2, "This device cannot show the camera view: it has no suitable camera or graphics."},
        {-3, "The app may not use the camera. Allow camera access for this app in the device's settings, "
             "then start it again."},
        {-4, "This copy of the app has no licence for the camera view. Please install the app again."},
        {-5, "The licence of this copy of the app was refused. Please update the app."},
        {-6, "The licence of this copy of the app could not be checked. Connect to the internet and "
             "start the app again."},
        {-7, "The licence of this copy of the app has been withdrawn. Please update the app."},
    };
    return messages;
}

// Each call makes a separate style, so a background or word wrap set on one does not show up in
// the others.
std::shared_ptr<engine::GUIStyle> NewStyle(const engine::Ref<engine::Font>& font, int fontSize) {
    auto style = std::make_shared<engine::GUIStyle>();
    style->font = font;
    style->fontSize = fontSize;
    style->alignment = engine::TextAnchor::MiddleCenter;
    return style;
}

engine::Ref<engine::Texture2D> LoadTexture(const char* path) {
    return engine::Resources::Load<engine::Texture2D>(path);
}

}  // namespace

// An unlisted code, such as -8 or 0, gives an empty string; the box then shows its title and
// button without a message.
std::string InitErrorScreen::MessageFor(int code) {
    const auto& messages = Messages();
    const auto found = messages.find(code);
    return found == messages.end() ? std::string() : found->second;
}

// Font sizes stay in reference units here because the transform in Draw enlarges the letters with
// the box: at scale 2, body text of size 14 appears 28 pixels high.
void InitErrorScreen::InitStyles() {
    const auto font = engine::Resources::Load<engine::Font>(resource_paths::kLowDensityFont);
    titleStyle_ = NewStyle(font, text_sizes::kErrorTitle);
    bodyStyle_ = NewStyle(font, text_sizes::kErrorBody);
    buttonStyle_ = NewStyle(font, text_sizes::kErrorButton);
    titleStyle_->normal.background = LoadTexture(screen_resources::kTitleBarBackground);
    bodyStyle_->normal.background = LoadTexture(screen_resources::kErrorBoxBackground);
    buttonStyle_->normal.background = LoadTexture(screen_resources::kButtonBackground);
    buttonStyle_->normal.textColor = engine::Color::white();
    // Only the body wraps, as its messages are sentences too long for one line of a 300-unit box.
    bodyStyle_->wordWrap = true;
}

// Starts from an empty text, so nothing of an earlier error remains. The code is logged even if it
// has no message; the box itself never shows the number.
void InitErrorScreen::SetError(int code) {
    errorText_ = InitErrorText{};
    errorText_.title = kTitle;
    engine::Debug::LogError(kLogPrefix + std::to_string(code));
    errorText_.message = MessageFor(code);
}

float InitErrorScreen::Scale(int screenWidth, int screenHeight) {
    return static_cast<float>(std::min(screenWidth, screenHeight)) / 480.0f;
}

// Halves are taken in whole pixels: 1080 x 1920 gives (390, 840), and a width of 1081 gives the
// same x.
engine::Vector2 InitErrorScreen::BoxOrigin(int screenWidth, int screenHeight) {
    return {static_cast<float>(screenWidth / 2) - kBoxWidth / 2, static_cast<float>(screenHeight / 2) - kBoxHeight / 2};
}

// Moves the button's corner away from the screen centre by the scale. For 960 x 1440 the scale is
// 2, the centre (480, 720) and the box origin (330, 600). The button's corner at (405, 785) lands
// on (330, 850), and its size becomes 300 x 100.
engine::Rect InitErrorScreen::QuitButtonOnScreen(int screenWidth, int screenHeight) {
    const float s = Scale(screenWidth, screenHeight);
    const engine::Vector2 pivot(static_cast<float>(screenWidth) * 0.5f, static_cast<float>(screenHeight) * 0.5f);
    const engine::Vector2 origin = BoxOrigin(screenWidth, screenHeight);
    const float x = origin.x + kQuitButton.x;
    const float y = origin.y + kQuitButton.y;
    return {pivot.x + (x - pivot.x) * s, pivot.y + (y - pivot.y) * s, kQuitButton.width * s, kQuitButton.height * s};
}

void InitErrorScreen::Draw() {
    const int width = engine::Screen::width();
    const int height = engine::Screen::height();
    const float s = Scale(width, height);
    // Must precede the area, so that the box, its letters and the button are all scaled together.
    engine::GUIUtility::ScaleAroundPivot(
        engine::Vector2(s, s), engine::Vector2(static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f));
    const engine::Vector2 origin = BoxOrigin(width, height);
    engine::GUILayout::BeginArea(engine::Rect(origin.x, origin.y, kBoxWidth, kBoxHeight));
    engine::GUI::Box(engine::Rect(0, 0, 300, 50), errorText_.title, titleStyle_);
    // Positions count from the area's corner. This empty box fills the 190 units below the 50-unit
    // title; the message is drawn over it, and the button last.
    engine::GUI::Box(engine::Rect(0, 50, 300, 190), "", bodyStyle_);
    engine::GUILayout::BeginHorizontal();
    engine::GUILayout::FlexibleSpace();
    engine::GUI::Label(engine::Rect(1, 55, 300, 135), errorText_.message, bodyStyle_);
    engine::GUILayout::FlexibleSpace();
    engine::GUILayout::EndHorizontal();
    DrawButtons();
    engine::GUILayout::EndArea();
}

// kQuitButton is relative to the box, so this belongs between BeginArea and EndArea; 75 units
// remain free on either side of the button.
void InitErrorScreen::DrawButtons() {
    if (engine::GUI::Button(kQuitButton, screen_texts::kQuit, buttonStyle_)) engine::Application::Quit();
}

}  // namespace scripts
