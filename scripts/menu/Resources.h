#pragma once
// Resource paths of the app's packaged GUI resources, by role. One role has
// one path wherever it is used, so screens and menus take them from here.
// Paths are relative to the resource folder and have no extension.

namespace scripts::resource_paths {

// Fonts (Debian's DejaVu faces, copied into Fonts/ by the build).
inline constexpr const char* kDefaultFont = "Fonts/DejaVuSans";
inline constexpr const char* kHighDensityFont = "Fonts/DejaVuSans-Bold";
inline constexpr const char* kLowDensityFont = "Fonts/DejaVuSansCondensed";
inline constexpr const char* kTallScreenFont = "Fonts/DejaVuSansCondensed-Bold";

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
