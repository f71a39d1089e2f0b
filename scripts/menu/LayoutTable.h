#pragma once
// LayoutTable: the menu screens' layout values in one static table: row
// rectangles in units of the screen width, the bottom bar and the full
// screen in pixels, and the screens' texts. The table is built the first time
// the class is used (constructing one, or asking for the values), from the
// screen size at that moment; nothing in the app reads it yet.

#include <array>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "scripts/menu/RelativeRect.h"

namespace scripts {

class LayoutTable {
public:
    static constexpr int kRowCount = 25;
    static constexpr int kTextCount = 63;

    struct Values {
        // x 0 and width 1, stored divided by 800 like every RelativeRect.
        std::vector<RelativeRect> rows;
        // (0, H - W*100/800, W, W*70/800): also the options menu's close button.
        engine::Rect bottomBar;
        engine::Rect fullScreen;
        // [0] is the blocker background's resource path, [61] the options
        // menu's title.
        std::array<std::string, kTextCount> texts;
    };

    LayoutTable();

    static const Values& Table();
};

}  // namespace scripts
