// Where the start-up screens put things: the splash pick and placement, the
// information screen's bars and button, the error box through its scaling,
// and what each screen does when its resources are missing.

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "FlowTestSupport.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/gui/GUISkin.h"
#include "scripts/flow/InfoTextScreen.h"
#include "scripts/flow/InitErrorScreen.h"
#include "scripts/flow/ScreenResources.h"
#include "scripts/flow/SplashPictureScreen.h"
#include "scripts/menu/Resources.h"

namespace flowtest {
namespace {

using engine::Rect;
using scripts::InfoTextScreen;
using scripts::InitErrorScreen;
using scripts::SplashPictureScreen;

// Expected values in the tables are rounded to three decimals, so exact comparison would fail.
constexpr float kTolerance = 0.01f;

void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.width, expected.width, kTolerance);
    EXPECT_NEAR(actual.height, expected.height, kTolerance);
}

// An empty resource folder: every load gives none.
class EmptyResources {
public:
    // The folder may remain from an earlier run; creating it again is harmless. Create the object
    // before anything that loads resources, since only later loads are affected.
    EmptyResources() : folder_(std::filesystem::temp_directory_path() / "arv-flow-empty-resources") {
        std::filesystem::create_directories(folder_);
        engine::Resources::SetRoot(folder_);
    }
    // Restoring the root in the destructor also covers a test that leaves early through a failed
    // ASSERT, so later loads find the packaged files again.
    ~EmptyResources() { engine::Resources::SetRoot(ARV_RESOURCE_DIR); }

private:
    std::filesystem::path folder_;
};

// ---- splash ----

struct PickCase {
    const char* name;
    int screenWidth, screenHeight;
    std::vector<std::pair<int, int>> pictures;  // width, height; {0, 0}: missing
    int expected;                               // index, -1 for none
};

class SplashPickTest : public FlowTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(SplashPickTest, ChoosesTheNearestAspect) {
    const auto& c = GetParam();
    engine::Screen::Configure(c.screenWidth, c.screenHeight, 326);
    std::vector<engine::Ref<engine::Texture2D>> pictures;
    // A missing picture becomes an empty reference instead of being dropped, which keeps the
    // positions in the list equal to the expected index.
    for (const auto& [w, h] : c.pictures)
        pictures.push_back(w > 0 ? engine::Texture2D::Create(w, h) : engine::Ref<engine::Texture2D>());
    const auto picked = SplashPictureScreen::PickBestAspect(pictures);
    // The negative index has to be handled first, because the cast below would turn -1 into a huge
    // position.
    if (c.expected < 0) {
        EXPECT_FALSE(picked);
    } else {
        EXPECT_TRUE(picked == pictures[static_cast<std::size_t>(c.expected)]);
    }
}

// The measure is height over width. In the tie row the screen has 1.5 and the pictures 2 and 1,
// both 0.5 away, so the earlier wins. In the row with nothing within one, the screen has 1 and the
// pictures 3 and 2.5; neither counts as near, and the first existing picture is taken even though
// the second is closer.
const PickCase kPicks[] = {
    {"TallScreenTakesTheTallPicture", 640, 1136, {{640, 960}, {768, 1024}, {640, 1136}}, 2},
    {"TabletTakesTheFourByThree", 1536, 2048, {{640, 960}, {768, 1024}, {640, 1136}}, 1},
    {"ThreeByTwoScreen", 640, 960, {{640, 960}, {768, 1024}, {640, 1136}}, 0},
    {"TieGoesToTheEarlier", 100, 150, {{100, 200}, {100, 100}}, 0},
    {"NothingWithinOneGivesTheFirst", 100, 100, {{100, 300}, {100, 250}}, 0},
    {"LandscapeScreenNearestTheWidest", 1136, 640, {{640, 960}, {768, 1024}, {640, 1136}}, 1},
    {"MissingEntriesArePassedOver", 640, 1136, {{0, 0}, {768, 1024}, {0, 0}}, 1},
    {"MissingFirstStillFallsBackToAPicture", 100, 100, {{0, 0}, {100, 300}}, 1},
    {"AllMissingGivesNone", 640, 1136, {{0, 0}, {0, 0}, {0, 0}}, -1},
    {"EmptyListGivesNone", 640, 1136, {}, -1},
};

INSTANTIATE_TEST_SUITE_P(Table, SplashPickTest, ::testing::ValuesIn(kPicks),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(SplashPlacement, FullHeightCentredAspectKept) {
    // The height always fills the screen and the width follows: 768 * 1136 / 1024 = 852. Centring
    // gives x = (640 - 852) / 2 = -106, so a wide picture is cropped equally at both sides.
    ExpectRect(SplashPictureScreen::PlacePicture(768, 1024, 640, 1136), {-106, 0, 852, 1136});
    ExpectRect(SplashPictureScreen::PlacePicture(768, 1024, 1536, 2048), {0, 0, 1536, 2048});
    ExpectRect(SplashPictureScreen::PlacePicture(540, 960, 1080, 1920), {0, 0, 1080, 1920});
    ExpectRect(SplashPictureScreen::PlacePicture(320, 568, 1080, 1920), {-0.845f, 0, 1081.690f, 1920});
    // A narrow picture leaves side margins instead: 320 * 1080 / 480 = 720 wide, with 600 left
    // free on each side.
    ExpectRect(SplashPictureScreen::PlacePicture(320, 480, 1920, 1080), {600, 0, 720, 1080});
}

TEST_F(FlowTest, SplashLoadsThePackagedPictureForTheScreenAndReleaseUnloadsIt) {
    engine::Screen::Configure(1080, 1920, 480);
    SplashPictureScreen splash;
    splash.Init();
    const auto tall = engine::Resources::Load<engine::Texture2D>(scripts::screen_resources::kSplashPictures[2]);
    ASSERT_TRUE(tall) << "the build draws the splash pictures into the resource folder";
    // The style must hold the very picture that the resource folder gives for this name, not
    // merely one of the same size.
    EXPECT_TRUE(splash.style()->normal.background == tall);
    splash.Release();
    EXPECT_FALSE(splash.style()->normal.background);
    splash.Release();  // the flow releases it twice in a normal run
    splash.Draw(true);  // an unloaded picture draws nothing and throws nothing
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(FlowTest, MissingSplashPicturesDoNotStrandTheAppOnTheSplash) {
    EmptyResources empty;
    auto scene = MakeScene();
    // The flow's timer has to move on by itself here, as no picture is there to be shown.
    RunUntil(4.0f + kStep);
    EXPECT_EQ(State(), scripts::FlowState::Info);
    // The menu is still set up, and exactly once, although nothing could be loaded.
    EXPECT_EQ(scene.menu->Count("Init"), 1);
    EXPECT_TRUE(ErrorLines().empty());
}

// ---- information screen ----

struct InfoLayoutCase {
    const char* name;
    int width, height;
    // Bar heights and rectangles are in screen pixels, with the origin at the top left.
    float titleBar;
    Rect button;
    float bottomBar;
    Rect textArea;
};

class InfoLayoutTest : public FlowTest, public ::testing::WithParamInterface<InfoLayoutCase> {};

// The packaged button picture is 60 pixels high, the unscaled button height.
TEST_P(InfoLayoutTest, BarsAndButtonScaleWithTheShorterSide) {
    const auto& c = GetParam();
    engine::Screen::Configure(c.width, c.height, 160);
    InfoTextScreen screen;
    // Init has to come before ComputeLayout, because the button's height is taken from the picture
    // that Init loads.
    screen.Init();
    const auto layout = screen.ComputeLayout();
    EXPECT_NEAR(layout.titleBar.height, c.titleBar, kTolerance);
    EXPECT_NEAR(layout.bottomBarHeight, c.bottomBar, kTolerance);
    ExpectRect(layout.button, c.button);
    ExpectRect(layout.textArea, c.textArea);
    // The button sits 10 s above the bottom edge.
    EXPECT_NEAR(static_cast<float>(c.height) - (layout.button.y + layout.button.height),
                10.0f * InfoTextScreen::GetUiScale(), kTolerance);
}

// With s as the shorter side over 480, both bars are 80 s high and the button is 320 s by 60 s.
// The text area starts at (20 s, 85 s) and reaches the right edge and the bottom bar. For the
// tablet: 85 * 3.2 = 272, and 2048 - 272 - 256 = 1520 pixels of text height.
const InfoLayoutCase kInfoLayouts[] = {
    // s = 4/3: title 106.67, button 80 high, bottom bar 106.67.
    {"Phone640x960", 640, 960, 106.667f, {106.667f, 866.667f, 426.667f, 80}, 106.667f,
     {26.667f, 113.333f, 613.333f, 740}},
    // Odd width: x from the integer half, 320 - 213.67.
    {"OddWidth641x960", 641, 960, 106.833f, {106.333f, 866.521f, 427.333f, 80.125f}, 106.833f,
     {26.708f, 113.510f, 614.292f, 739.656f}},
    // s = 3.2.
    {"Tablet1536x2048", 1536, 2048, 256, {256, 1824, 1024, 192}, 256, {64, 272, 1472, 1520}},
};

INSTANTIATE_TEST_SUITE_P(Table, InfoLayoutTest, ::testing::ValuesIn(kInfoLayouts),
                         [](const auto& param) { return std::string(param.param.name); });

struct FontCase {
    const char* name;
    int width, height;
    float dpi;
    // One font serves both the title and the button; the skin is chosen separately.
    const char* barFont;
    const char* skin;
};

class InfoFontTest : public FlowTest, public ::testing::WithParamInterface<FontCase> {};

TEST_P(InfoFontTest, SkinAndTitleAndButtonFontByDensityAndHeight) {
    const auto& c = GetParam();
    engine::Screen::Configure(c.width, c.height, c.dpi);
    InfoTextScreen screen;
    screen.Init();
    const auto expected = engine::Resources::Load<engine::Font>(c.barFont);
    ASSERT_TRUE(expected);
    EXPECT_TRUE(screen.titleStyle()->font == expected);
    EXPECT_TRUE(screen.buttonStyle()->font == expected);
    const auto skin = engine::Resources::Load<engine::GUISkin>(c.skin);
    ASSERT_TRUE(skin);
    EXPECT_TRUE(screen.skin() == skin);
}

namespace paths = scripts::resource_paths;
namespace skins = scripts::screen_resources;
// The rows sit on both sides of each limit, and every limit is strict. Density above 300 gives the
// high density skin and above 260 the medium one, while the bar font changes only at 260, so
// exactly 300 pairs the high density font with the medium skin. A height above 1500 overrides both
// choices.
const FontCase kFonts[] = {
    {"Above300IsHighDensity", 640, 1136, 326, paths::kHighDensityFont, skins::kHighDensitySkin},
    {"Exactly300IsMedium", 640, 1136, 300, paths::kHighDensityFont, skins::kMediumDensitySkin},
    {"Above260IsMedium", 640, 1136, 261, paths::kHighDensityFont, skins::kMediumDensitySkin},
    {"Exactly260IsStandard", 640, 1136, 260, paths::kDefaultFont, skins::kStandardSkin},
    {"LowDensity", 480, 800, 160, paths::kDefaultFont, skins::kStandardSkin},
    {"Height1500KeepsTheDensityChoice", 1000, 1500, 160, paths::kDefaultFont, skins::kStandardSkin},
    {"Height1500KeepsTheHighDensityChoice", 1000, 1500, 326, paths::kHighDensityFont, skins::kHighDensitySkin},
    {"Height1501IsTall", 1000, 1501, 160, paths::kTallScreenFont, skins::kTallScreenSkin},
    {"Tall1200x1848WhateverItsDensity", 1200, 1848, 400, paths::kTallScreenFont, skins::kTallScreenSkin},
    {"Tablet1536x2048IsTall", 1536, 2048, 264, paths::kTallScreenFont, skins::kTallScreenSkin},
};

INSTANTIATE_TEST_SUITE_P(Table, InfoFontTest, ::testing::ValuesIn(kFonts),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(FlowTest, TallScreenTurnedToLandscapeTakesItsDensityRow) {
    engine::Screen::Configure(1200, 1848, 280);
    // The turn has to come before Init, which picks font and skin from the current height.
    // Upright, 1848 would count as tall; turned, the height is 1200 and the density of 280
    // decides.
    engine::Screen::set_orientation(engine::ScreenOrientation::LandscapeLeft);
    // Guards the premise: if turning did not swap the sides, the checks below would be testing the
    // wrong row.
    ASSERT_EQ(engine::Screen::height(), 1200);
    InfoTextScreen screen;
    screen.Init();
    EXPECT_TRUE(screen.titleStyle()->font == engine::Resources::Load<engine::Font>(paths::kHighDensityFont));
    EXPECT_TRUE(screen.skin() == engine::Resources::Load<engine::GUISkin>(scripts::screen_resources::kMediumDensitySkin));
}

TEST_F(FlowTest, InformationScreenWithoutResourcesStillLaysOutItsButton) {
    EmptyResources empty;
    engine::Screen::Configure(640, 960, 326);
    InfoTextScreen screen;
    screen.Init();
    EXPECT_FALSE(screen.skin());
    const auto layout = screen.ComputeLayout();
    // Without a picture to measure, the default height takes its place and is scaled like any
    // other, here by 640 / 480 = 4/3.
    EXPECT_NEAR(layout.button.height, InfoTextScreen::kDefaultButtonHeight * 640.0f / 480.0f, kTolerance);
    // Releasing must also work when nothing was loaded.
    screen.Release();
}

TEST_F(FlowTest, InformationScreenWithoutResourcesStillClosesOnItsButton) {
    EmptyResources empty;
    engine::Screen::Configure(640, 960, 326);
    auto scene = MakeScene();
    RunUntil(4.0f + kStep);
    ASSERT_EQ(State(), scripts::FlowState::Info);
    // The press point comes from the layout, so this also shows that the button reacts where the
    // layout puts it when it has no picture or skin.
    const auto button = scene.flow->infoScreen->ComputeLayout().button;
    Tap({button.x + button.width / 2, button.y + button.height / 2});
    EXPECT_EQ(State(), scripts::FlowState::ArView);
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(FlowTest, HiddenInformationScreenLeavesItsBarsAlone) {
    engine::Screen::Configure(1536, 2048, 264);
    InfoTextScreen screen;
    screen.Draw(false);  // not even initialised: nothing happens
    screen.Init();
    screen.Draw(false);
    // 80 is the unscaled height. The layout for this screen gives 256 for each bar, so a hidden
    // draw that stored scaled heights would be noticed here.
    EXPECT_EQ(screen.titleBarHeight(), 80.0f);
    EXPECT_EQ(screen.bottomBarHeight(), 80.0f);
    screen.Release();  // without effect, also before Init
}

// ---- error box ----

struct BoxCase {
    const char* name;
    int width, height;
    float scale;
    engine::Vector2 boxOnScreen;  // top-left corner in screen pixels
};

// The functions under test are static and take the screen size as arguments, so no engine fixture
// is needed.
class ErrorBoxLayoutTest : public ::testing::TestWithParam<BoxCase> {};

TEST_P(ErrorBoxLayoutTest, BoxScaledAboutTheScreenCentre) {
    const auto& c = GetParam();
    // The scale is checked on its own first, since every rectangle below depends on it.
    EXPECT_NEAR(InitErrorScreen::Scale(c.width, c.height), c.scale, 0.001f);
    const auto button = InitErrorScreen::QuitButtonOnScreen(c.width, c.height);
    // The button is at (75, 185) of the 300 x 240 box, 150 x 50 large.
    ExpectRect(button, {c.boxOnScreen.x + 75 * c.scale, c.boxOnScreen.y + 185 * c.scale, 150 * c.scale,
                        50 * c.scale});
}

// The corner is the screen's centre minus half the scaled box. For 640 x 1136: 320 - 150 * 4/3 =
// 120 and 568 - 120 * 4/3 = 408. Turning the screen keeps the scale and only moves the box.
const BoxCase kBoxes[] = {
    {"Portrait640x1136", 640, 1136, 640.0f / 480.0f, {120, 408}},
    {"Landscape1136x640", 1136, 640, 640.0f / 480.0f, {368, 160}},
    {"Tablet1536x2048", 1536, 2048, 3.2f, {288, 640}},
    // The area starts at 170 units while the pivot is 320.5: half a unit left.
    {"OddWidth641x1136", 641, 1136, 641.0f / 480.0f, {320.5f - 150.5f * 641.0f / 480.0f, 568.0f - 120.0f * 641.0f / 480.0f}},
};

INSTANTIATE_TEST_SUITE_P(Table, ErrorBoxLayoutTest, ::testing::ValuesIn(kBoxes),
                         [](const auto& param) { return std::string(param.param.name); });

struct ErrorCodeCase {
    int code;
    bool hasMessage;
};

class ErrorTextTest : public FlowTest, public ::testing::WithParamInterface<ErrorCodeCase> {};

TEST_P(ErrorTextTest, TitleAlwaysMessageOnlyForKnownCodesCodeAlwaysLogged) {
    const auto& c = GetParam();
    // SetError works on the bare component; neither a flow nor a frame is needed for the text or
    // the log line.
    auto screen = engine::GameObject::Create("Root")->AddComponent<InitErrorScreen>();
    screen->SetError(c.code);
    EXPECT_EQ(screen->errorText().title, InitErrorScreen::kTitle);
    EXPECT_EQ(screen->errorText().message.empty(), !c.hasMessage);
    const auto errors = ErrorLines();
    // One line per error, no more. The assertion also protects the access to the first entry
    // below.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], InitErrorScreen::kLogPrefix + std::to_string(c.code));
}

// The codes from -8 on and the positive one have no text of their own, so they show just the
// title; the log line is then the only place where the code can be read.
INSTANTIATE_TEST_SUITE_P(Table, ErrorTextTest,
                         ::testing::Values(ErrorCodeCase{-1, true}, ErrorCodeCase{-2, true}, ErrorCodeCase{-3, true},
                                           ErrorCodeCase{-4, true}, ErrorCodeCase{-7, true}, ErrorCodeCase{-8, false},
                                           ErrorCodeCase{-100, false}, ErrorCodeCase{5, false}));

TEST_F(FlowTest, SecondErrorReplacesTheFirstMessageEntirely) {
    auto screen = engine::GameObject::Create("Root")->AddComponent<InitErrorScreen>();
    screen->SetError(-2);
    // The second code has no message, so any text left over from -2 would show up in the check
    // below.
    screen->SetError(-8);
    EXPECT_EQ(screen->errorText().title, InitErrorScreen::kTitle);
    EXPECT_TRUE(screen->errorText().message.empty());
}

TEST_F(FlowTest, ErrorStylesWithoutResourcesAreStillMade) {
    EmptyResources empty;
    auto screen = engine::GameObject::Create("Root")->AddComponent<InitErrorScreen>();
    // The styles can be made outside the GUI pass, and are, so they can be examined without
    // drawing a frame.
    screen->InitStyles();
    ASSERT_NE(screen->buttonStyle(), nullptr);
    // Only the picture is absent. Wrapping and alignment are set by code and do not depend on what
    // could be loaded.
    EXPECT_FALSE(screen->buttonStyle()->normal.background);
    EXPECT_TRUE(screen->bodyStyle()->wordWrap);
    EXPECT_EQ(screen->buttonStyle()->alignment, engine::TextAnchor::MiddleCenter);
}

}  // namespace
}  // namespace flowtest
