#pragma once
// Letter sizes of the start-up screens, in pixels per em. The skins carry the
// size of the scrolled text; the bars' letters scale with the screen.

namespace scripts::text_sizes {

// The information screen's title and button, per unit of its scale
// (the title bar is 80 units high, the button as high as its picture).
inline constexpr float kTitlePerScale = 30.0f;
inline constexpr float kButtonPerScale = 24.0f;

// The error box, in its 300 x 240 reference units.
inline constexpr int kErrorTitle = 18;
inline constexpr int kErrorBody = 14;
inline constexpr int kErrorButton = 16;

}  // namespace scripts::text_sizes
