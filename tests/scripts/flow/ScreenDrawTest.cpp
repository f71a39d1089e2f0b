// The start-up screens as the GUI draws them, and their buttons pressed where
// they are drawn: the splash until 4 s, the information screen with its skin
// at several densities, its button, and the error box through its scaling.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "FlowTestSupport.h"
#include "platform/engine/Application.h"
#include "platform/engine/Assets.h"
#include "platform/engine/gui/GUISkin.h"
#include "platform/gl/EglContext.h"
#include "scripts/flow/InitErrorScreen.h"
#include "scripts/flow/ScreenResources.h"
#include "scripts/flow/SplashPictureScreen.h"
#include "scripts/menu/Resources.h"

namespace flowtest {
namespace {

using engine::render::DrawCommand;
using engine::render::QuadCommand;
using engine::render::TextCommand;
namespace texts = scripts::screen_texts;
namespace res = scripts::screen_resources;

constexpr float kTolerance = 0.05f;

// Screen pixels of a command, after the GUI matrix.
engine::render::Rect OnScreen(const DrawCommand& command) {
    // Quads and texts both carry a rectangle in GUI units. A command that is neither makes the
    // std::get below throw, which fails the test.
    if (const auto* quad = std::get_if<QuadCommand>(&command.content)) return command.transform.Apply(quad->rect);
    return command.transform.Apply(std::get<TextCommand>(command.content).rect);
}

void ExpectRect(const engine::render::Rect& actual, const engine::Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.width, expected.width, kTolerance);
    EXPECT_NEAR(actual.height, expected.height, kTolerance);
}

// The commands of the latest repaint, so what a test finds depends on the frame it ran last.
const std::vector<DrawCommand>& Drawn() { return engine::GUIPassRunner::RepaintList().commands; }

// Finds the first text command whose whole string matches. It returns a copy, so a test can keep
// the result while it looks for other commands.
std::optional<DrawCommand> TextDrawn(const std::string& text) {
    for (const auto& c : Drawn())
        if (const auto* t = std::get_if<TextCommand>(&c.content); t && t->text == text) return c;
    return std::nullopt;
}

// Finds the first quad drawn with this texture name. Pictures are told apart by name alone, not by
// size or content.
std::optional<DrawCommand> QuadOf(unsigned texture) {
    for (const auto& c : Drawn())
        if (const auto* q = std::get_if<QuadCommand>(&c.content); q && q->texture == texture) return c;
    return std::nullopt;
}

// Used as the press point for buttons, as far as possible from edges where rounding could decide a
// hit.
engine::Vector2 Centre(const engine::Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

class ScreenDrawTest : public FlowTest {
protected:
    void SetUp() override {
        // The static is built in the first test's SetUp and shared by the later ones. It is made
        // current each time, ahead of the base SetUp, so that textures loaded afterwards get their
        // names.
        static gl::EglContext context;  // textures need names for the draw list to show them
        context.MakeCurrent();
        FlowTest::SetUp();
    }
    static std::string InformationText() {
        const auto asset = engine::Resources::Load<engine::TextAsset>(res::kInformationText);
        // A missing asset gives an empty string instead of a null access.
        return asset ? asset->text() : std::string();
    }
};

TEST_F(ScreenDrawTest, SplashPictureUntilFourSecondsThenTheInformationScreen) {
    engine::Screen::Configure(1080, 1920, 326);
    auto scene = MakeScene();
    // The third splash picture is the one expected here: 1920 / 1080 is 1.778, and a 320 x 568
    // picture has 1.775.
    const auto tall = engine::Resources::Load<engine::Texture2D>(res::kSplashPictures[2]);
    ASSERT_TRUE(tall);
    const unsigned splashName = tall->GetNativeTextureID();

    engine::Engine::RunFrame();
    auto splash = QuadOf(splashName);
    ASSERT_TRUE(splash.has_value());
    ExpectRect(OnScreen(*splash), scripts::SplashPictureScreen::PlacePicture(320, 568, 1080, 1920));
    EXPECT_FALSE(TextDrawn(texts::kInfoTitle).has_value());

    // RunUntil stops short of the frame that starts at 4.0 s. With steps of 1/64 s the last frame
    // run starts at 255/64 = 3.984 s, and the single RunFrame below is the one that changes the
    // screen.
    RunUntil(4.0f);
    EXPECT_TRUE(QuadOf(splashName).has_value()) << "the last frame before 4 s still shows the splash";
    engine::Engine::RunFrame();
    EXPECT_FALSE(QuadOf(splashName).has_value());
    EXPECT_TRUE(TextDrawn(texts::kInfoTitle).has_value());
    EXPECT_TRUE(TextDrawn(InformationText()).has_value());
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(ScreenDrawTest, TheInformationTitleIsTheFlowsTitleField) {
    engine::Screen::Configure(640, 1136, 326);
    auto scene = MakeScene();
    const std::string title = "Pictures that play";
    scene.flow->infoTitle = title;  // as the scene data sets it, before the flow starts
    // One step past 4 s includes the frame that switches to the information screen, so its texts
    // are in the draw list.
    RunUntil(4.0f + kStep);
    ASSERT_EQ(State(), scripts::FlowState::Info);
    EXPECT_TRUE(TextDrawn(title).has_value());
    EXPECT_FALSE(TextDrawn(texts::kInfoTitle).has_value());
}

TEST_F(ScreenDrawTest, InsideTheEditorTheEditorPictureCoversTheScreen) {
    engine::Screen::Configure(640, 1136, 326);
    engine::Application::SetPlatform(engine::RuntimePlatform::OSXEditor);
    auto scene = MakeScene();
    engine::Engine::RunFrame();
    const auto editor = engine::Resources::Load<engine::Texture2D>(res::kEditorSplash);
    ASSERT_TRUE(editor);
    const auto drawn = QuadOf(editor->GetNativeTextureID());
    ASSERT_TRUE(drawn.has_value());
    ExpectRect(OnScreen(*drawn), {0, 0, 640, 1136});
    // A screen of 640 x 1136 would otherwise take this picture, so its absence shows that the
    // editor picture replaced the usual pick.
    const auto tall = engine::Resources::Load<engine::Texture2D>(res::kSplashPictures[2]);
    EXPECT_FALSE(QuadOf(tall->GetNativeTextureID()).has_value());
}

TEST_F(ScreenDrawTest, ScrolledTextKeepsItsPlaceForTheNextVisit) {
    engine::Screen::Configure(480, 800, 160);
    auto scene = MakeScene();
    RunUntil(4.0f + kStep);
    const auto area = scene.flow->infoScreen->ComputeLayout().textArea;
    // At 480 pixels wide the layout scale is 1, so the text area runs from y 85 to 720. The drag
    // starts at 670 and ends at 370, inside the area throughout and clear of the button at 730.
    const engine::Vector2 from(area.x + 100, area.y + area.height - 50);
    engine::Input::InjectPointerDown(ToInput(from));
    engine::Engine::RunFrame();
    // The 300 pixel drag is spread over ten frames of 30 pixels, so that each frame sees one
    // movement, as with a real finger.
    for (int i = 1; i <= 10; ++i) {
        engine::Input::InjectPointerMove(ToInput({from.x, from.y - 30.0f * static_cast<float>(i)}));
        engine::Engine::RunFrame();
    }
    // The release is at the point of the last move, so it adds no distance of its own.
    engine::Input::InjectPointerUp(ToInput({from.x, from.y - 300}));
    engine::Engine::RunFrame();
    const float scrolled = scene.flow->infoScreen->scrollPosition().y;
    EXPECT_GT(scrolled, 100.0f) << "dragging the text up scrolls it";
    EXPECT_EQ(State(), scripts::FlowState::Info);

    // Closing and reopening go through the events directly. No touch is involved that could move
    // the text, so the position can be compared exactly.
    scene.flow->infoScreen->onClose.Raise();
    scene.menu->infoRequested.Raise();
    engine::Engine::RunFrame();
    EXPECT_EQ(scene.flow->infoScreen->scrollPosition().y, scrolled);
}

struct InfoDrawCase {
    const char* name;
    int width, height;
    float dpi;
    // Resource names of the skin and of the font its text is expected to use, both loaded by the
    // test.
    const char* skin;
    const char* textFont;
};

class InfoDrawTest : public ScreenDrawTest, public ::testing::WithParamInterface<InfoDrawCase> {};

TEST_P(InfoDrawTest, TitleTextAndButtonInTheirBarsWithTheSkinOfTheScreen) {
    const auto& c = GetParam();
    engine::Screen::Configure(c.width, c.height, c.dpi);
    auto scene = MakeScene();
    RunUntil(4.0f + kStep);
    ASSERT_EQ(State(), scripts::FlowState::Info);
    const auto& screen = *scene.flow->infoScreen;
    const auto layout = screen.ComputeLayout();

    const auto expectedSkin = engine::Resources::Load<engine::GUISkin>(c.skin);
    ASSERT_TRUE(expectedSkin);
    // This compares references, not contents, and so relies on loading one name twice giving the
    // same object.
    EXPECT_TRUE(screen.skin() == expectedSkin);

    const auto title = TextDrawn(texts::kInfoTitle);
    ASSERT_TRUE(title.has_value());
    // The layout is in screen pixels, so the drawn rectangle is compared after its matrix has been
    // applied.
    ExpectRect(OnScreen(*title), layout.titleText);
    const auto button = TextDrawn(texts::kInfoButton);
    ASSERT_TRUE(button.has_value());
    ExpectRect(OnScreen(*button), layout.button);

    const auto text = TextDrawn(InformationText());
    ASSERT_TRUE(text.has_value());
    const auto& label = std::get<TextCommand>(text->content);
    const auto font = engine::Resources::Load<engine::Font>(c.textFont);
    ASSERT_TRUE(font);
    EXPECT_EQ(label.fontFile, font->filePath().string());
    EXPECT_EQ(label.pixelSize, expectedSkin->label().fontSize);
    EXPECT_TRUE(label.wordWrap);
    // The text stays between the bars, never under them.
    ASSERT_TRUE(text->clip.has_value());
    // The tolerance matters because the clip can touch the bar exactly: at 640 x 960 the text area
    // ends at 853.33, which is also where the bottom bar begins.
    EXPECT_GE(text->clip->y + kTolerance, layout.titleBar.height);
    EXPECT_LE(text->clip->y + text->clip->height, static_cast<float>(c.height) - layout.bottomBarHeight + kTolerance);
    EXPECT_TRUE(ErrorLines().empty());
}

namespace paths = scripts::resource_paths;
// The tablet row shows that height outranks density: 264 dpi alone would select the medium skin,
// but 2048 pixels of height select the tall one.
const InfoDrawCase kInfoDraws[] = {
    {"HighDensityPhone", 640, 960, 326, res::kHighDensitySkin, paths::kDefaultFont},
    {"MediumDensityPhone", 640, 1136, 280, res::kMediumDensitySkin, paths::kDefaultFont},
    {"LowDensityPhone", 480, 800, 160, res::kStandardSkin, paths::kLowDensityFont},
    {"TallTablet", 1536, 2048, 264, res::kTallScreenSkin, paths::kTallScreenFont},
};

INSTANTIATE_TEST_SUITE_P(Table, InfoDrawTest, ::testing::ValuesIn(kInfoDraws),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ScreenDrawTest, InformationButtonShowsTheCameraViewAndItsTouchIsNotATap) {
    engine::Screen::Configure(640, 1136, 326);
    auto scene = MakeScene();
    RunUntil(4.0f + kStep);
    const auto layout = scene.flow->infoScreen->ComputeLayout();

    Tap({layout.textArea.x + 40, layout.textArea.y + 40});  // on the text: nothing
    // Running on for a second gives a tap time to be reported, so the zero count at the end covers
    // this touch as well as the button's.
    RunUntil(engine::Time::time() + 1.0f);
    EXPECT_EQ(State(), scripts::FlowState::Info);

    // The press and release take two frames, after which the state has already changed; no further
    // frame is needed.
    Tap(Centre(layout.button));
    EXPECT_EQ(State(), scripts::FlowState::ArView);
    RunUntil(engine::Time::time() + 1.0f);
    EXPECT_EQ(scene.menu->Count("OnTap"), 0) << "the screen's touches do not reach the gestures";
}

struct ErrorBoxCase {
    const char* name;
    int width, height;
};

class ErrorBoxDrawTest : public ScreenDrawTest, public ::testing::WithParamInterface<ErrorBoxCase> {
protected:
    // Builds a scene whose kit fails to start with code -3. The kit is configured before any frame
    // runs, and two frames then let the failure arrive and the box be drawn. A function that
    // returns a value cannot use ASSERT macros, so callers check the outcome.
    Scene FailedScene() {
        const auto& c = GetParam();
        engine::Screen::Configure(c.width, c.height, 326);
        kit::Kit::Configure({.startAt = 0.0f, .initError = -3, .refusedCameraCalls = {}});
        AddKit();
        auto scene = MakeScene();
        engine::Engine::RunFrame();
        engine::Engine::RunFrame();
        return scene;
    }
};

TEST_P(ErrorBoxDrawTest, OnlyTheBoxIsDrawnScaledAboutTheCentre) {
    const auto& c = GetParam();
    auto scene = FailedScene();
    ASSERT_TRUE(scene.root->initFailed());
    EXPECT_FALSE(TextDrawn(texts::kInfoTitle).has_value());
    // Not even a hidden draw reaches the menu, so the flow is not drawing behind the box.
    EXPECT_EQ(scene.menu->Count("DrawMenu(false)"), 0);

    // The shorter side over 480. For 640 x 1136 it is 4/3 and the button starts at (220, 654.67),
    // so the title is expected at (120, 408), 400 wide and 66.67 high.
    const float s = scripts::InitErrorScreen::Scale(c.width, c.height);
    const auto title = TextDrawn(scripts::InitErrorScreen::kTitle);
    ASSERT_TRUE(title.has_value());
    const auto button = scripts::InitErrorScreen::QuitButtonOnScreen(c.width, c.height);
    // The title spans the box's top 50 units; the box's left edge lies 75 units left of the button.
    ExpectRect(OnScreen(*title), {button.x - 75 * s, button.y - 185 * s, 300 * s, 50 * s});
    const auto quit = TextDrawn(texts::kQuit);
    ASSERT_TRUE(quit.has_value());
    ExpectRect(OnScreen(*quit), button);
    // The code must match the one FailedScene configures, as the text is looked up by its exact
    // string.
    const auto message = TextDrawn(scripts::InitErrorScreen::MessageFor(-3));
    ASSERT_TRUE(message.has_value());
    // The message's rectangle starts one unit in from the box's left edge.
    ExpectRect(OnScreen(*message), {button.x - 74 * s, button.y - 130 * s, 300 * s, 135 * s});
}

TEST_P(ErrorBoxDrawTest, QuitIsHitWhereItIsDrawnAndMissedWhereItsUnscaledRectangleWouldBe) {
    const auto& c = GetParam();
    auto scene = FailedScene();
    const auto origin = scripts::InitErrorScreen::BoxOrigin(c.width, c.height);
    const auto unscaled = scripts::InitErrorScreen::kQuitButton;
    // The point sits 5 units below the top of the button as it would lie without scaling. At 640 x
    // 1136 that is (320, 448 + 185 + 5) = (320, 638), above the drawn button's top at 654.67. Its
    // x is the centre of both rectangles, so only the height decides.
    const engine::Vector2 miss(origin.x + unscaled.x + unscaled.width / 2, origin.y + unscaled.y + 5);
    const auto drawn = scripts::InitErrorScreen::QuitButtonOnScreen(c.width, c.height);
    ASSERT_FALSE(miss.y >= drawn.y && miss.y <= drawn.y + drawn.height) << "the probe must lie outside";

    Tap(miss);
    // One more frame lets a quit that arrives late still show up.
    engine::Engine::RunFrame();
    EXPECT_FALSE(engine::Application::isQuitRequested());
    // Tapping the drawn button in the same scene proves that the earlier miss was not due to a box
    // that ignores input.
    Tap(Centre(drawn));
    EXPECT_TRUE(engine::Application::isQuitRequested());
}

// The two phone rows share the scale 4/3 but have their longer sides swapped; the tablet row
// scales by 3.2.
const ErrorBoxCase kErrorBoxes[] = {
    {"Portrait640x1136", 640, 1136},
    {"Landscape1136x640", 1136, 640},
    {"Tablet1536x2048", 1536, 2048},
};

INSTANTIATE_TEST_SUITE_P(Table, ErrorBoxDrawTest, ::testing::ValuesIn(kErrorBoxes),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace flowtest
