// The menu page: the cursor after each builder, the six styles and the font
// choice.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "MenuTestSupport.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/gui/GUIPassRunner.h"
#include "scripts/menu/InputBlocker.h"
#include "scripts/menu/MenuPage.h"
#include "scripts/menu/Resources.h"

namespace {

using engine::Rect;
using menutest::MenuTest;
using scripts::MenuPage;
using scripts::TouchGestures;
namespace paths = scripts::resource_paths;

using MenuPageTest = MenuTest;

TEST_F(MenuPageTest, ANewPageHoldsOnlyItsBlocker) {
    const MenuPage page;
    ASSERT_EQ(page.widgets().size(), 1u);
    // The blocker is put in by the constructor, so it precedes whatever the builders add. It takes
    // no row, which leaves the cursor at 0.
    EXPECT_NE(dynamic_cast<scripts::InputBlocker*>(page.widgets()[0].get()), nullptr);
    EXPECT_EQ(page.cursorY(), 0);
}

// Each step builds one thing; `rowY` is where its row must start (none for
// buttons and spaces) and `cursor` where the cursor must be afterwards.
struct BuildStep {
    const char* name;
    std::function<void(MenuPage&)> build;
    // One entry per row the step makes, in units of 800 to the screen width; a radio group has one
    // for each of its options.
    std::optional<std::vector<float>> rowYs;
    float cursor;
};

// Rects hold fractions of the screen width, so times 800 gives back the cursor's units. Only
// single-row widgets are known here; a radio group keeps several rects and is checked by the
// caller. For another type the test is marked failed and -1 is returned, which matches no expected
// row.
float RowY(const scripts::MenuWidget& w) {
    if (auto* label = dynamic_cast<const scripts::MenuLabel*>(&w)) return label->rect().y * 800;
    if (auto* toggle = dynamic_cast<const scripts::MenuToggle*>(&w)) return toggle->rect().y * 800;
    ADD_FAILURE() << "not a row";
    return -1;
}

// The steps run in order on one page, so each expected cursor builds on the one before: 96 for the
// label, plus 80 for the toggle is 176, plus 2 of space is 178. Three radio rows of 82 take 258 to
// 504. A step added or removed in the middle shifts the numbers of those after it.
TEST_F(MenuPageTest, TheCursorAfterEachBuilder) {
    // Buttons are placed by the rect they are given, so the cursor stays where it was, at 504 and
    // later at 620.
    const Rect bar(0, 1800, 1080, 94.5f);
    const std::vector<BuildStep> steps = {
        {"label", [](MenuPage& p) { p.AddLabel("Options"); }, std::vector<float>{0}, 96},
        {"toggle", [](MenuPage& p) { p.AddToggle("Info"); }, std::vector<float>{96}, 176},
        {"space", [](MenuPage& p) { p.AddSpace(2); }, std::nullopt, 178},
        {"check toggle", [](MenuPage& p) { p.AddCheckToggle("Full screen", true); }, std::vector<float>{178}, 258},
        {"radio group", [](MenuPage& p) { p.AddRadioGroup({"a", "b", "c"}, 1); },
         std::vector<float>{258, 340, 422}, 504},
        {"button", [bar](MenuPage& p) { p.AddButton("Close", bar); }, std::nullopt, 504},
        {"note", [](MenuPage& p) { p.AddNote("A note"); }, std::vector<float>{504}, 557},
        {"negative space", [](MenuPage& p) { p.AddSpace(-17); }, std::nullopt, 540},
        {"option toggle", [](MenuPage& p) { p.AddOptionToggle("Option", false); }, std::vector<float>{540}, 620},
        {"picture button", [bar](MenuPage& p) { p.AddImageButton(engine::Ref<engine::Texture>(), bar); },
         std::nullopt, 620},
    };
    MenuPage page;
    // Starts at 1 for the blocker the page already holds.
    std::size_t widgets = 1;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.build(page);
        EXPECT_FLOAT_EQ(page.cursorY(), step.cursor);
        // The step's name decides whether a widget is expected, so a step that only moves the
        // cursor needs "space" in its name and no other step may have it.
        const bool makesWidget = std::string(step.name).find("space") == std::string::npos;
        if (makesWidget) ++widgets;
        ASSERT_EQ(page.widgets().size(), widgets);
        if (!step.rowYs) continue;
        const auto& added = *page.widgets().back();
        if (auto* group = dynamic_cast<const scripts::MenuRadioGroup*>(&added)) {
            // A radio group is one widget with a rect for each option. The size check ends the
            // test on a mismatch, before the loop indexes both lists.
            ASSERT_EQ(group->rects().size(), step.rowYs->size());
            for (std::size_t i = 0; i < step.rowYs->size(); ++i)
                EXPECT_FLOAT_EQ(group->rects()[i].y * 800, (*step.rowYs)[i]);
        } else {
            EXPECT_FLOAT_EQ(RowY(added), step.rowYs->front());
        }
    }
}

// On the 1080 pixel wide screen of the fixture one unit is 1080 / 800 = 1.35 pixels. The check
// toggle starts at 96 + 80 + 2 = 178 units, which is 240.3 pixels, and its 80 units of height are
// 108 pixels.
TEST_F(MenuPageTest, TheWorkedExamplePlacesTheCheckToggleInPixels) {
    MenuPage page;
    page.AddLabel("Title");
    page.AddToggle("One");
    page.AddSpace(2);
    const auto check = page.AddCheckToggle("Two", false);
    const Rect r = check->rect().ToScreen();
    EXPECT_FLOAT_EQ(r.x, 0);
    EXPECT_NEAR(r.y, 240.3, 1e-3);
    EXPECT_FLOAT_EQ(r.width, 1080);
    EXPECT_NEAR(r.height, 108, 1e-3);
    EXPECT_FLOAT_EQ(page.cursorY(), 258);
}

TEST_F(MenuPageTest, ABuilderThatFailsAddsNothing) {
    MenuPage page;
    page.AddLabel("Title");
    // With two options the valid choices are 0 and 1, so 2 is the first index past the end.
    EXPECT_THROW(page.AddRadioGroup({"a", "b"}, 2), engine::IndexOutOfRangeException);
    EXPECT_THROW(page.AddRadioGroup({"a", "b"}, -1), engine::IndexOutOfRangeException);
    // Still the blocker and the label, with the cursor just below the label: the failed calls left
    // neither a widget nor a moved cursor behind.
    EXPECT_EQ(page.widgets().size(), 2u);
    EXPECT_FLOAT_EQ(page.cursorY(), 96);
}

TEST_F(MenuPageTest, WithoutItsPicturesRowsAreRefusedAndButtonsStillBuilt) {
    const auto empty = std::filesystem::temp_directory_path() / "arv-menu-no-resources";
    std::filesystem::create_directories(empty);
    // The root must change before the page is made, so that none of its pictures or fonts come
    // from the app's folder. SetUp sets the root again for the next test.
    engine::Resources::SetRoot(empty);
    MenuPage page;
    EXPECT_THROW(page.AddLabel("l"), engine::NullReferenceException);
    EXPECT_THROW(page.AddToggle("t"), engine::NullReferenceException);
    EXPECT_THROW(page.AddRadioGroup({"a"}, 0), engine::NullReferenceException);
    EXPECT_EQ(page.widgets().size(), 1u);
    EXPECT_EQ(page.cursorY(), 0);
    page.AddButton("b", Rect(0, 0, 100, 50));
    EXPECT_EQ(page.widgets().size(), 2u);
    EXPECT_FALSE(page.labelStyle()->font) << "no font resource: the engine's default";
}

TEST_F(MenuPageTest, TheSixStyles) {
    // Set before the page is built, so that the font in its styles and the one picked below are
    // chosen for the same screen.
    engine::Screen::Configure(750, 1334, 326);
    const MenuPage page;
    struct Case {
        const char* name;
        std::shared_ptr<engine::GUIStyle> style;
        // Resource paths for the three states; null means that the state must have no picture.
        const char* normal;
        const char* active;
        const char* onNormal;
        engine::TextAnchor alignment;
        float offsetX;
    };
    const auto left = engine::TextAnchor::MiddleLeft;
    const Case cases[] = {
        {"label", page.labelStyle(), paths::kLabelBackground, nullptr, nullptr, left, 30},
        {"plain toggle", page.plainToggleStyle(), paths::kToggleBackground, paths::kToggleBackground,
         paths::kToggleBackground, left, 60},
        {"check toggle", page.checkToggleStyle(), paths::kCheckOffBackground, paths::kCheckOnBackground,
         paths::kCheckOnBackground, left, 60},
        {"option toggle", page.optionToggleStyle(), paths::kToggleBackground, paths::kOptionOnBackground,
         paths::kOptionOnBackground, left, 60},
        {"note", page.noteStyle(), paths::kNoteBackground, nullptr, nullptr, left, 60},
        {"button", page.buttonStyle(), paths::kButtonBackground, paths::kButtonPressedBackground,
         paths::kButtonPressedBackground, engine::TextAnchor::MiddleCenter, 0},
    };
    auto picture = [](const char* path) {
        // A null path gives an empty reference, which equals the background of a state without a
        // picture. For the others, the comparison relies on loading the same path again giving an
        // equal reference.
        return path ? engine::Resources::Load<engine::Texture2D>(path) : engine::Ref<engine::Texture2D>();
    };
    const auto font = MenuPage::PickFont();
    // Without this, a page and a pick that both found no font would compare equal and pass.
    ASSERT_TRUE(font);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.style);
        EXPECT_TRUE(c.style->normal.background);
        EXPECT_TRUE(c.style->normal.background == picture(c.normal));
        EXPECT_TRUE(c.style->active.background == picture(c.active));
        EXPECT_TRUE(c.style->onNormal.background == picture(c.onNormal));
        EXPECT_EQ(c.style->alignment, c.alignment);
        EXPECT_FLOAT_EQ(c.style->contentOffset.x, c.offsetX);
        EXPECT_FLOAT_EQ(c.style->contentOffset.y, 0);
        EXPECT_TRUE(c.style->font == font);
        // Everything else keeps a new style's value.
        const engine::GUIStyle fresh;
        EXPECT_EQ(c.style->wordWrap, fresh.wordWrap);
        EXPECT_EQ(c.style->normal.textColor, fresh.normal.textColor);
    }
    // The plain and the option toggle share the same picture while off.
    EXPECT_TRUE(page.plainToggleStyle()->normal.background == page.optionToggleStyle()->normal.background);
}

// Which font file each choice loads, by screen.
TEST_F(MenuPageTest, FontChoices) {
    struct Case {
        int width, height;
        float dpi;
        // The page and the widgets choose by different rules, so each case names the function it
        // asks.
        std::function<engine::Ref<engine::Font>()> pick;
        const char* expected;
    };
    const auto page = [] { return MenuPage::PickFont(); };
    const auto widget = [] { return scripts::MenuWidget::PickFont(); };
    // For the page, a height of 1501 gets the tall font and 1500 does not, and density makes no
    // difference on the tall screen. Below that, 160 dpi gives the low density font and 170 the
    // default. For widgets, 1200 by 1848 gets the high density font even at 200 dpi, while one
    // pixel more in either direction gives the default; the narrow screen gets it at 326 dpi but
    // not at 260.
    const Case cases[] = {
        {1536, 2048, 100, page, paths::kTallScreenFont},
        {1536, 2048, 400, page, paths::kTallScreenFont},
        {1125, 1501, 326, page, paths::kTallScreenFont},
        {1125, 1500, 160, page, paths::kLowDensityFont},
        {1125, 1500, 170, page, paths::kDefaultFont},
        {640, 1136, 326, widget, paths::kHighDensityFont},
        {640, 1136, 260, widget, paths::kDefaultFont},
        {1200, 1848, 200, widget, paths::kHighDensityFont},
        {1200, 1849, 200, widget, paths::kDefaultFont},
        {1201, 1848, 200, widget, paths::kDefaultFont},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " + std::to_string(c.dpi));
        // The pick functions take no arguments and read the current screen, so it has to be
        // configured before each call.
        engine::Screen::Configure(c.width, c.height, c.dpi);
        const auto font = c.pick();
        ASSERT_TRUE(font);
        EXPECT_TRUE(font == engine::Resources::Load<engine::Font>(c.expected));
    }
}

}  // namespace
