#pragma once
// Resource paths of the app's packaged GUI resources, by role. One role has
// one path wherever it is used, so screens and menus take them from here.
// Paths are relative to the resource folder and have no extension.

namespace scripts::resource_paths {

// Fonts: sized fonts (resources/Fonts/*.font) on Debian's DejaVu faces,
// which the build copies into Fonts/. Their sizes serve where a style sets
// none; the menu page and the screens' bars size their letters from the
// height of their rows (TextSizing.h).
inline constexpr const char* kDefaultFont = "Fonts/Default";
inline constexpr const char* kHighDensityFont = "Fonts/HighDensity";
inline constexpr const char* kLowDensityFont = "Fonts/LowDensity";
inline constexpr const char* kTallScreenFont = "Fonts/TallScreen";

// Menu backgrounds, drawn for an 800-pixel-wide screen: a row is as many
// units high as its background is pixels high.
inline constexpr const char* kLabelBackground = "Textures/Menu/Label";
inline constexpr const char* kToggleBackground = "Textures/Menu/Toggle";
inline constexpr const char* kCheckOffBackground = "Textures/Menu/CheckOff";
inline constexpr const char* kCheckOnBackground = "Textures/Menu/CheckOn";
inline constexpr const char* kOptionOnBackground = "Textures/Menu/OptionOn";
inline constexpr const char* kNoteBackground = "Textures/Menu/Note";
inline constexpr const char* kButtonBackground = "Textures/Menu/Button";
inline constexpr const char* kButtonPressedBackground = "Textures/Menu/ButtonPressed";

// The dimmed full-screen layer under a screen that covers the camera view.
inline constexpr const char* kBlockerBackground = "Textures/Menu/Blocker";

}  // namespace scripts::resource_paths
