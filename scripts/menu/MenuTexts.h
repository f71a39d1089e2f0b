#pragma once
// Texts that the toolkit's layout table holds and the menus built on the
// toolkit show, so that the table needs nothing from those menus.

namespace scripts::menu_texts {

// The options menu's title.
inline constexpr const char* kOptionsTitle = "Options";

}  // namespace scripts::menu_texts
