// The layout table: built once, from the screen size of its first use.

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "scripts/ar/ArOptionsMenu.h"
#include "scripts/menu/LayoutTable.h"
#include "scripts/menu/Resources.h"

namespace {

using scripts::LayoutTable;

// The table must not have been used earlier in this process, or it would already hold another
// screen's size. That is why this test comes before the others that read it.
TEST(LayoutTableTest, IsBuiltOnceFromTheScreenOfItsFirstUse) {
    engine::Engine::Reset();
    engine::Screen::Configure(1080, 1920, 326);
    const LayoutTable first;
    // The size changes after the first object exists and before Table() is read. A table rebuilt
    // here would give a full screen of 750 by 1334 instead of 1080 by 1920.
    engine::Screen::Configure(750, 1334, 326);
    const auto& table = LayoutTable::Table();

    // The bottom bar is the options menu's close button on the first screen.
    EXPECT_EQ(table.bottomBar, scripts::ArOptionsMenu::CloseButtonRect(1080, 1920));
    EXPECT_EQ(table.fullScreen, engine::Rect(0, 0, 1080, 1920));
    engine::Engine::Reset();
}

TEST(LayoutTableTest, RowsAreStoredAsFractionsOfTheWidth) {
    const auto& rows = LayoutTable::Table().rows;
    ASSERT_EQ(rows.size(), size_t{LayoutTable::kRowCount});
    struct Case { size_t index; float y, height; };
    for (const Case c : {Case{0, 0, 96}, Case{5, 437, 53}, Case{11, 920, 70}, Case{24, 654, 80}}) {
        SCOPED_TRACE(c.index);
        EXPECT_FLOAT_EQ(rows[c.index].x, 0);
        EXPECT_FLOAT_EQ(rows[c.index].width, 1);
        // Heights and y positions are both divided by the width, in units of 800 to the width: row
        // 5 starts at 437 / 800 = 0.54625.
        EXPECT_FLOAT_EQ(rows[c.index].y * 800, c.y);
        EXPECT_FLOAT_EQ(rows[c.index].height * 800, c.height);
    }
}

TEST(LayoutTableTest, TextsNameTheBlockerPictureAndTheMenuTitle) {
    const auto& texts = LayoutTable::Table().texts;
    EXPECT_EQ(texts.front(), scripts::resource_paths::kBlockerBackground);
    EXPECT_EQ(texts[61], scripts::options_texts::kTitle);
}

}  // namespace
