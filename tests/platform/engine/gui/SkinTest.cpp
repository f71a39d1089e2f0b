// Skin files: what a good file sets, what a refused file says, and that a
// loaded skin's font and styles reach what is drawn.

#include <filesystem>
#include <stdexcept>

#include "platform/engine/Resources.h"
#include "platform/engine/text/DefaultFont.h"
#include "tests/platform/engine/TempResources.h"
#include "tests/platform/engine/gui/GuiTestSupport.h"

namespace guitest {
namespace {

using engine::GUISkin;
using engine::TextAnchor;

// `message` is a part of the expected error text, not the whole of it.
struct RefusedCase {
    const char* name;
    const char* json;
    const char* message;
};

class GuiRefusedSkins : public GuiTest, public ::testing::WithParamInterface<RefusedCase> {};

// The text goes straight to FromJson, and the path is passed along so that the error can name the
// file. Both the path and the case's message must appear in the same exception.
TEST_P(GuiRefusedSkins, SayWhatIsWrongAndWhere) {
    try {
        GUISkin::FromJson(GetParam().json, "Skins/Test.guiskin");
        // FAIL records the failure and returns from the test; it does not throw, so the catch
        // below cannot swallow it.
        FAIL() << "accepted";
    } catch (const std::runtime_error& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("Skins/Test.guiskin"), std::string::npos) << what;
        EXPECT_NE(what.find(GetParam().message), std::string::npos) << what;
    }
}

// Errors below the top level give the full dotted key, such as label.normal.textColor, so a
// mistake can be found in a long file. The numeric cases lie outside the accepted range: 5000
// against a limit of 1024, a colour part of 2 against 1, and a width of -1 against 0.
INSTANTIATE_TEST_SUITE_P(
    Skin, GuiRefusedSkins,
    ::testing::Values(
        RefusedCase{"not JSON", "{\"label\": ", "is not valid JSON"},
        RefusedCase{"not an object", "[]", "must be a JSON object"},
        RefusedCase{"unknown style", R"({"labels": {}})", "\"labels\" is not a key of a skin"},
        RefusedCase{"unknown style key", R"({"label": {"colour": 1}})", "\"label.colour\" is not a key of a style"},
        RefusedCase{"unknown state key", R"({"button": {"normal": {"image": "x"}}})",
                    "\"button.normal.image\" is not a key of a style state"},
        RefusedCase{"font size as text", R"({"label": {"fontSize": "big"}})", "\"label.fontSize\" must be a number"},
        RefusedCase{"font size too large", R"({"label": {"fontSize": 5000}})", "must be between 0 and 1024"},
        RefusedCase{"unknown anchor name", R"({"label": {"alignment": "Centre"}})", "must be a TextAnchor name"},
        RefusedCase{"anchor out of range", R"({"label": {"alignment": 9}})", "must be a TextAnchor name"},
        RefusedCase{"colour above one", R"({"label": {"normal": {"textColor": [2, 0, 0]}}})",
                    "\"label.normal.textColor\" must be between 0 and 1"},
        RefusedCase{"colour of two numbers", R"({"label": {"normal": {"textColor": [1, 1]}}})",
                    "must be an array of 3 or 4 numbers"},
        RefusedCase{"word wrap as number", R"({"label": {"wordWrap": 1}})", "must be true or false"},
        RefusedCase{"negative width", R"({"verticalScrollbar": {"fixedWidth": -1}})", "must be between 0"},
        RefusedCase{"background not a path", R"({"box": {"normal": {"background": 5}}})",
                    "must be a resource path"},
        RefusedCase{"style not an object", R"({"box": 3})", "\"box\" must be an object"}),
    CaseName<RefusedCase>);

// Runs skins through the resource loader with real files in a temporary resource folder, unlike
// the refusal cases above, which parse text directly.
class GuiSkinFileTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        files = std::make_unique<enginetest::TempResources>();
        // Made 4 wide and 2 high; the width is what later shows that this picture was loaded.
        files->Png("Textures/Button", 4, 2);
        // copy_file does not create missing folders, so the folder has to exist first. The default
        // font is copied under another name, which lets the tests tell it from the fallback.
        std::filesystem::create_directories(files->root() / "Fonts");
        std::filesystem::copy_file(engine::text::DefaultFontPath(), files->root() / "Fonts/Sans.ttf");
    }
    // Lets go of the files before the base class cleans up, the reverse of the order in SetUp.
    void TearDown() override {
        files.reset();
        GuiTest::TearDown();
    }
    // Writes the text with the .guiskin extension and loads it by the path without it. Each call
    // uses the same path, so a test that calls it twice would replace its own file.
    engine::Ref<GUISkin> Load(const std::string& json) {
        files->Raw("Skins/Info.guiskin", json);
        return engine::Resources::Load<GUISkin>("Skins/Info");
    }
    std::unique_ptr<enginetest::TempResources> files;
};

// Gives the alignment once by name and once by number, since a skin file may use either; 5 stands
// for MiddleRight.
TEST_F(GuiSkinFileTest, LoadsStylesTexturesAndFontsByResourcePath) {
    auto skin = Load(R"({
        "font": "Fonts/Sans",
        "label": {"normal": {"textColor": [1, 0.5, 0]}, "fontSize": 24, "alignment": "MiddleCenter",
                  "wordWrap": true, "contentOffset": [8, -2]},
        "button": {"normal": {"background": "Textures/Button"}, "alignment": 5}
    })");
    ASSERT_TRUE(skin);
    ASSERT_TRUE(skin->font);
    EXPECT_EQ(skin->font->filePath().filename(), "Sans.ttf");
    const auto& label = skin->label();
    // The file gives three numbers, so alpha has to come out as 1.
    EXPECT_EQ(label.normal.textColor, engine::Color(1, 0.5f, 0, 1));
    EXPECT_EQ(label.fontSize, 24);
    EXPECT_EQ(label.alignment, TextAnchor::MiddleCenter);
    EXPECT_TRUE(label.wordWrap);
    EXPECT_EQ(label.contentOffset, Vector2(8, -2));
    EXPECT_FALSE(label.active.background) << "keys not given keep the new-style defaults";
    ASSERT_TRUE(skin->button().normal.background);
    EXPECT_EQ(skin->button().normal.background->width(), 4);
    EXPECT_EQ(skin->button().alignment, TextAnchor::MiddleRight);
    EXPECT_TRUE(skin->box().normal.background == GUISkin::BuiltIn()->box().normal.background)
        << "a style the file does not name is the built-in one";
}

// A missing picture does not refuse the file, unlike a wrong key: the skin loads, and the button
// has no background rather than the built-in one.
TEST_F(GuiSkinFileTest, MissingTextureLeavesNoBackgroundWithAWarning) {
    auto skin = Load(R"({"button": {"normal": {"background": "Textures/Missing"}}})");
    ASSERT_TRUE(skin);
    EXPECT_FALSE(skin->button().normal.background);
    bool warned = false;
    // Searches the whole log for a warning that holds both the path and the key, so other entries
    // do not disturb the test.
    for (const auto& e : engine::Debug::Entries())
        warned = warned || (e.level == engine::LogLevel::Warning &&
                            e.text.find("\"Textures/Missing\" for button.normal.background") != std::string::npos);
    EXPECT_TRUE(warned);
}

// The exception of the refusal does not reach the caller of Load: it gets an empty reference, and
// the reason goes to the log as a single error.
TEST_F(GuiSkinFileTest, RefusedFileLoadsAsNoneWithAnErrorNamingIt) {
    EXPECT_FALSE(Load(R"({"labl": {}})"));
    const auto errors = ErrorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Info.guiskin"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("\"labl\" is not a key of a skin"), std::string::npos) << errors[0];
}

TEST_F(GuiSkinFileTest, TheCurrentSkinsFontAndLabelStyleDrawLayoutLabels) {
    auto skin = Load(R"({"font": "Fonts/Sans", "label": {"fontSize": 30, "normal": {"textColor": [0, 1, 0]}}})");
    ASSERT_TRUE(skin);
    Frame([&] {
        // Set inside the drawing function because each OnGUI call starts with the built-in skin
        // again; setting it beforehand would have no effect on the label.
        engine::GUI::set_skin(skin);
        engine::GUILayout::Label("Information");
    });
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    // Only the file name is compared, since the folder is a temporary one.
    EXPECT_EQ(std::filesystem::path(texts[0].fontFile).filename(), "Sans.ttf");
    EXPECT_EQ(texts[0].pixelSize, 30);
    EXPECT_FLOAT_EQ(texts[0].color.g, 1);
}

// `first` turns false once the reset has destroyed its object, although the variable still exists.
// BuiltIn must notice this and build a new skin, with textures of its own, instead of returning
// the dead one.
TEST_F(GuiTest, BuiltInSkinIsMadeAgainAfterAnEngineReset) {
    auto first = GUISkin::BuiltIn();
    engine::Engine::Reset();
    EXPECT_FALSE(first);
    auto second = GUISkin::BuiltIn();
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->button().normal.background);
}

}  // namespace
}  // namespace guitest
