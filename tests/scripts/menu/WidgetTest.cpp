// The menu widgets' geometry: units of the screen width, row heights from
// their backgrounds, and what cannot be built.

#include <memory>
#include <string>
#include <vector>

#include "MenuTestSupport.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/Texture2D.h"
#include "scripts/menu/InputBlocker.h"
#include "scripts/menu/MenuButton.h"
#include "scripts/menu/MenuLabel.h"
#include "scripts/menu/MenuRadioGroup.h"
#include "scripts/menu/MenuToggle.h"
#include "scripts/menu/Resources.h"

namespace {

using engine::Rect;
using menutest::MenuTest;
using menutest::StyleWith;
namespace paths = scripts::resource_paths;

// The vertical values get an absolute tolerance of a thousandth of a pixel, as products such as
// 178 * 0.8 = 142.4 have no exact float form. The horizontal ones must match to within a few float
// steps.
void ExpectRect(const Rect& got, const Rect& want) {
    EXPECT_FLOAT_EQ(got.x, want.x);
    EXPECT_NEAR(got.y, want.y, 1e-3);
    EXPECT_FLOAT_EQ(got.width, want.width);
    EXPECT_NEAR(got.height, want.height, 1e-3);
}

using WidgetTest = MenuTest;

TEST_F(WidgetTest, RowsAreSizedByTheirBackgroundAndFollowTheScreenWidth) {
    struct Case {
        const char* background;
        bool toggle;
        float y;
        float units;  // the row's height: its background's pixel height
        int screenWidth;
        Rect expected;
    };
    const Case cases[] = {
        {paths::kLabelBackground, false, 0, 96, 1080, {0, 0, 1080, 129.6f}},
        {paths::kToggleBackground, true, 178, 80, 640, {0, 142.4f, 640, 64}},
        {paths::kNoteBackground, false, 437, 53, 800, {0, 437, 800, 53}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.background);
        engine::Screen::Configure(c.screenWidth, 1920, 326);
        const auto style = StyleWith(c.background);
        if (c.toggle) {
            const scripts::MenuToggle toggle("t", false, style, c.y);
            ExpectRect(toggle.rect().ToScreen(), c.expected);
            // The size in units stays the same whatever the screen width; only ToScreen brings the
            // screen in.
            EXPECT_FLOAT_EQ(toggle.GetWidth(), 800);
            EXPECT_FLOAT_EQ(toggle.GetHeight(), c.units);
        } else {
            const scripts::MenuLabel label("l", style, c.y);
            ExpectRect(label.rect().ToScreen(), c.expected);
            EXPECT_FLOAT_EQ(label.GetWidth(), 800);
            EXPECT_FLOAT_EQ(label.GetHeight(), c.units);
        }
    }
}

// The blocker takes the screen's pixel size when it is built and keeps it, while a row is scaled
// anew at each ToScreen call. After the turn the label is 96 * 1920 / 800 = 230.4 pixels high.
TEST_F(WidgetTest, TheBlockerKeepsItsRectangleWhenTheScreenTurnsAndRowsFollow) {
    engine::Screen::Configure(1080, 1920, 326);
    const scripts::InputBlocker blocker;
    const scripts::MenuLabel label("l", StyleWith(paths::kLabelBackground), 0);
    engine::Screen::set_orientation(engine::ScreenOrientation::LandscapeLeft);
    // If the turn did not swap the sides, the checks below would say nothing about following it.
    ASSERT_EQ(engine::Screen::width(), 1920);
    EXPECT_EQ(blocker.rect(), Rect(0, 0, 1080, 1920));
    ExpectRect(label.rect().ToScreen(), {0, 0, 1920, 230.4f});
    EXPECT_TRUE(blocker.style()->normal.background) << "the blocker picture is loaded";
}

// Each row starts 82 units after the one before: 80 for the background and 2 for the gap.
TEST_F(WidgetTest, ARadioGroupStacksRowsWithGapsAndAnswersAnAbsoluteY) {
    const auto style = StyleWith(paths::kToggleBackground);
    const scripts::MenuRadioGroup group(1, {"a", "b", "c"}, {style, style, style}, 100);
    ASSERT_EQ(group.rects().size(), 3u);
    const float rowYs[] = {100, 182, 264};
    for (std::size_t i = 0; i < 3; ++i) {
        // The rectangles are stored as fractions of the screen width, so y = 100 is held as 0.125
        // and multiplying by 800 gives the units back.
        EXPECT_FLOAT_EQ(group.rects()[i].y * 800, rowYs[i]);
        EXPECT_FLOAT_EQ(group.rects()[i].height * 800, 80);
    }
    // This is the y at which the next widget can start, not the group's own height: 100 + 3 * 82 =
    // 346, with the gap after the last row included.
    EXPECT_FLOAT_EQ(group.GetHeight(), 346);
    EXPECT_FLOAT_EQ(group.GetWidth(), 800);
    EXPECT_EQ(group.selected(), (std::vector<bool>{false, true, false}));
}

// A layout that adds up widget heights must not move for these widgets, as they are placed by a
// rectangle of their own.
TEST_F(WidgetTest, ButtonsAndTheBlockerTakeNoRoom) {
    const scripts::MenuButton text(StyleWith(paths::kButtonBackground), "b", Rect(0, 0, 10, 10));
    const scripts::MenuButton picture(StyleWith(paths::kButtonBackground),
                                      engine::Ref<engine::Texture>(), Rect(0, 0, 10, 10));
    const scripts::InputBlocker blocker;
    // The casts give the list a single element type, and the calls then go through the base class
    // as a layout's would.
    for (const scripts::MenuWidget* w : {static_cast<const scripts::MenuWidget*>(&text),
                                         static_cast<const scripts::MenuWidget*>(&picture),
                                         static_cast<const scripts::MenuWidget*>(&blocker)}) {
        EXPECT_EQ(w->GetHeight(), 0);
        EXPECT_EQ(w->GetWidth(), 0);
    }
    // The picture constructor accepts a null texture and leaves the text empty.
    EXPECT_EQ(picture.text(), "");
}

// The height is read from the style's background during construction, so a missing style and a
// missing background fail alike, and no half-built row is left behind.
TEST_F(WidgetTest, RowsThatCannotBeSizedAreRefused) {
    const auto bare = std::make_shared<engine::GUIStyle>();  // no background
    const auto row = StyleWith(paths::kToggleBackground);
    const std::shared_ptr<engine::GUIStyle> none;
    EXPECT_THROW(scripts::MenuLabel("l", bare, 0), engine::NullReferenceException);
    EXPECT_THROW(scripts::MenuLabel("l", none, 0), engine::NullReferenceException);
    EXPECT_THROW(scripts::MenuToggle("t", false, bare, 0), engine::NullReferenceException);
    // The first row is fine and the second is not, which shows that a later row's style is
    // measured too.
    EXPECT_THROW(scripts::MenuRadioGroup(0, {"a", "b"}, {row, bare}, 0), engine::NullReferenceException);
    // There must be a style for each entry; the second entry has none here.
    EXPECT_THROW(scripts::MenuRadioGroup(0, {"a", "b"}, {row}, 0), engine::IndexOutOfRangeException);
    // With two entries the valid indices are 0 and 1, so 2 is the first one past the end.
    EXPECT_THROW(scripts::MenuRadioGroup(2, {"a", "b"}, {row, row}, 0), engine::IndexOutOfRangeException);
    EXPECT_THROW(scripts::MenuRadioGroup(-1, {"a", "b"}, {row, row}, 0), engine::IndexOutOfRangeException);
}

}  // namespace
