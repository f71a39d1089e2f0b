#pragma once
// Letter sizes of the error box, in pixels per em. The information screen
// sizes its bars' letters from their heights (scripts/menu/TextSizing.h),
// and its skins carry the size of the scrolled text.

namespace scripts::text_sizes {

// The error box, in its 300 x 240 reference units.
inline constexpr int kErrorTitle = 18;
inline constexpr int kErrorBody = 14;
inline constexpr int kErrorButton = 16;

}  // namespace scripts::text_sizes
