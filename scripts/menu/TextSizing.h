#pragma once
// Letter sizes picked from the room a text gets, so that menu and screen
// texts fit their rows on every screen: rows grow and shrink with the screen,
// and so do their letters. A fixed font size would fill a small screen's
// rows and overflow them.

namespace scripts::text_sizing {

// Pixels per em for a text in a row `rowHeight` pixels high: a share of the
// row that leaves the line (about 1.2 em) well inside it and keeps the menu's
// longest text clear of its switch's mark. Never below 1 pixel (0 would mean
// the font's own size) nor above the largest size a font is opened at.
int PixelSizeForRow(float rowHeight);

}  // namespace scripts::text_sizing
