// Presses on the menu widgets through the engine's GUI, and the consumed
// flag they leave for the gestures.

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
using engine::Vector2;
using menutest::MenuTest;
using menutest::StyleWith;
using scripts::TouchGestures;
namespace paths = scripts::resource_paths;

using WidgetPressTest = MenuTest;

// --- Presses, drawn through the GUI pass runner ----------------------------

// The middle of a row at y units with h units of height, in GUI pixels.
Vector2 RowMiddle(float y, float h) {
    // A row spans 800 units across the screen, so one unit is width / 800 pixels, vertically too.
    // On a screen 1080 pixels wide a unit is 1.35 pixels, and RowMiddle(100, 80) gives x = 540 and
    // y = 140 * 1.35 = 189.
    const float unit = static_cast<float>(engine::Screen::width()) / 800.0f;
    return {static_cast<float>(engine::Screen::width()) / 2, (y + h / 2) * unit};
}

TEST_F(WidgetPressTest, EachPressFlipsAToggleAndItsListenerConsumesTheTouch) {
    auto toggle = std::make_shared<scripts::MenuToggle>("t", false, StyleWith(paths::kToggleBackground), 100);
    std::vector<bool> values;
    const auto token = engine::MakeEventToken();
    toggle->ValueChanged.Add(token, [&values](bool v) { values.push_back(v); });
    // The lambda holds its own shared pointer, so the toggle lives as long as the draw callback
    // does.
    Show([toggle] { toggle->Draw(); });

    for (const bool expected : {true, false, true}) {
        Tap(RowMiddle(100, 80));
        // Stops the test here if the listener never ran, because back() on an empty vector is
        // undefined.
        ASSERT_FALSE(values.empty());
        EXPECT_EQ(values.back(), expected);
        EXPECT_EQ(toggle->IsOn(), expected);
        EXPECT_TRUE(TouchGestures::inputConsumed);
        // Cleared by hand so that the next pass checks a flag set by its own press and not the one
        // left by this press.
        TouchGestures::inputConsumed = false;
    }
    // The checks on back() would miss a listener that runs twice with the same value in one press;
    // the total catches that.
    EXPECT_EQ(values.size(), 3u);
}

TEST_F(WidgetPressTest, AToggleWithoutListenersFlipsButLeavesTheTouchFree) {
    auto toggle = std::make_shared<scripts::MenuToggle>("t", false, StyleWith(paths::kToggleBackground), 100);
    Show([toggle] { toggle->Draw(); });
    Tap(RowMiddle(100, 80));
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_FALSE(TouchGestures::inputConsumed);
}

// The value set from code must survive both a drawn frame and a press elsewhere. The listener only
// counts, so a raise from the setter, from drawing or from the press would show up in the same
// number.
TEST_F(WidgetPressTest, SettingIsOnRaisesNothingAndAPressOutsideChangesNothing) {
    auto toggle = std::make_shared<scripts::MenuToggle>("t", false, StyleWith(paths::kToggleBackground), 100);
    int raised = 0;
    const auto token = engine::MakeEventToken();
    toggle->ValueChanged.Add(token, [&raised](bool) { ++raised; });
    Show([toggle] { toggle->Draw(); });
    toggle->SetIsOn(true);
    engine::Engine::RunFrame();
    // The toggle covers 100 to 180 units, and this press lands at 340.
    Tap(RowMiddle(300, 80));  // below the row
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_EQ(raised, 0);
    EXPECT_FALSE(TouchGestures::inputConsumed);
}

// A press first flips the state, then runs the listeners, and marks the touch as consumed only
// after they return. An exception therefore skips the mark but does not undo the flip.
TEST_F(WidgetPressTest, AListenerThatThrowsLeavesTheTouchUnconsumedAndTheEngineRunning) {
    auto toggle = std::make_shared<scripts::MenuToggle>("t", false, StyleWith(paths::kToggleBackground), 100);
    const auto token = engine::MakeEventToken();
    toggle->ValueChanged.Add(token, [](bool) { throw engine::NullReferenceException(); });
    Show([toggle] { toggle->Draw(); });
    Tap(RowMiddle(100, 80));
    EXPECT_TRUE(toggle->IsOn()) << "the state flips before the listener runs";
    EXPECT_FALSE(TouchGestures::inputConsumed);
    // The exception must end up as an error line in the log; otherwise a failing listener would go
    // unnoticed.
    EXPECT_FALSE(ErrorLines().empty());
}

TEST_F(WidgetPressTest, AButtonConsumesTheTouchOnlyWhenItHasAListener) {
    auto button = std::make_shared<scripts::MenuButton>(StyleWith(paths::kButtonBackground), "b",
                                                        Rect(100, 500, 400, 100));
    Show([button] { button->Draw(); });
    // The button's rectangle is in pixels, not in row units: x 100 to 500 and y 500 to 600, with
    // its middle at (300, 550).
    Tap({300, 550});
    EXPECT_FALSE(TouchGestures::inputConsumed);

    int clicks = 0;
    const auto token = engine::MakeEventToken();
    // Added to the button that is already on show, so the two presses differ in nothing but the
    // listener.
    button->Clicked.Add(token, [&clicks] { ++clicks; });
    Tap({300, 550});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(TouchGestures::inputConsumed);
}

TEST_F(WidgetPressTest, RadioSelectionRules) {
    const auto style = StyleWith(paths::kToggleBackground);
    auto group = std::make_shared<scripts::MenuRadioGroup>(0, std::vector<std::string>{"a", "b", "c"},
                                                           std::vector{style, style, style}, 100);
    std::vector<int> changes;
    const auto token = engine::MakeEventToken();
    group->SelectionChanged.Add(token, [&changes](int i) { changes.push_back(i); });
    Show([group] { group->Draw(); });

    // Pressing the entry that is already selected neither clears it nor reports a change, so one
    // entry stays selected.
    Tap(RowMiddle(100, 80));  // the selected entry
    EXPECT_EQ(group->selected(), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(changes.empty());
    EXPECT_FALSE(TouchGestures::inputConsumed);

    // Rows are 80 units high with gaps of 2, so the third starts at 100 + 2 * 82 = 264.
    Tap(RowMiddle(264, 80));  // the third entry
    EXPECT_EQ(group->selected(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(changes, std::vector<int>{2});
    EXPECT_TRUE(TouchGestures::inputConsumed);

    // One index below the range, the first one past it and one far beyond: Select ignores them and
    // keeps the selection, whereas the constructor throws for such an index.
    for (const int bad : {-1, 3, 100}) {
        group->Select(bad);
        EXPECT_EQ(group->selected(), (std::vector<bool>{false, false, true})) << bad;
    }
    group->Select(1);
    EXPECT_EQ(group->selected(), (std::vector<bool>{false, true, false}));
    // The one recorded change is still the press on the third entry.
    EXPECT_EQ(changes.size(), 1u) << "Select raises nothing";
}

TEST_F(WidgetPressTest, TheBlockerConsumesEveryTouchAnywhere) {
    struct Case {
        const char* name;
        bool down, up;
        bool consumed;
    };
    // The order matters: the second case releases the pointer that the first one pressed, so the
    // last case starts with no touch held.
    const Case cases[] = {
        {"down", true, false, true},
        {"up", false, true, true},
        {"down and up", true, true, true},
        {"no touch", false, false, false},
    };
    auto blocker = std::make_shared<scripts::InputBlocker>();
    Show([blocker] { blocker->Draw(); });
    engine::Engine::RunFrame();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the last case would still see the flag set by the one before it.
        TouchGestures::inputConsumed = false;
        // A point close to the left edge and far down the screen, where no other widget is drawn.
        // ToInput turns GUI pixels into the coordinates that the input functions take.
        if (c.down) engine::Input::InjectPointerDown(ToInput({5, 1900}));
        if (c.up) engine::Input::InjectPointerUp(ToInput({5, 1900}));
        engine::Engine::RunFrame();
        EXPECT_EQ(TouchGestures::inputConsumed, c.consumed);
    }
}

}  // namespace
