#pragma once
// Resource paths and texts of the start-up screens (splash, information,
// init error). Paths are relative to the resource folder, without extension.
// Fonts come from the menu toolkit's table, so that one role has one path.

namespace scripts::screen_resources {

// The scrolled information text.
inline constexpr const char* kInformationText = "Texts/Information";

// Bars and boxes shared by the information screen and the error box.
inline constexpr const char* kTitleBarBackground = "Textures/Screens/TitleBar";
// Its pixel height is the unscaled height of the information screen's button.
inline constexpr const char* kButtonBackground = "Textures/Screens/Button";
inline constexpr const char* kErrorBoxBackground = "Textures/Screens/ErrorBox";

// The information screen's skins, chosen by density and screen height.
inline constexpr const char* kHighDensitySkin = "Skins/InfoHighDensity";
inline constexpr const char* kMediumDensitySkin = "Skins/InfoMediumDensity";
inline constexpr const char* kStandardSkin = "Skins/InfoStandard";
inline constexpr const char* kTallScreenSkin = "Skins/InfoTallScreen";

// Splash pictures: three aspects (height / width 1.5, 1.333, 1.775), the
// picture shown inside the editor, and the preload texture.
inline constexpr const char* kSplashPictures[3] = {
    "Textures/Splash/Portrait2x3",
    "Textures/Splash/Portrait3x4",
    "Textures/Splash/Portrait9x16",
};
inline constexpr const char* kEditorSplash = "Textures/Splash/Editor";
inline constexpr const char* kSplashPreload = "Textures/Splash/Preload";

}  // namespace scripts::screen_resources

namespace scripts::screen_texts {

// Titles the information screen and labels the options menu's information switch.
inline constexpr const char* kInfoTitle = "About this app";
// The information screen's button.
inline constexpr const char* kInfoButton = "Continue";
// The error box's button, which quits; also the options menu's close button.
inline constexpr const char* kQuit = "Close";

}  // namespace scripts::screen_texts
