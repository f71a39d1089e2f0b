// Styles: what a new style starts with, measuring with the real font, and
// which font a style's text is drawn with.

#include "platform/engine/Assets.h"
#include "platform/engine/ObjectStore.h"
#include "platform/engine/text/DefaultFont.h"
#include "tests/platform/engine/gui/GuiTestSupport.h"

namespace guitest {
namespace {

using engine::GUIContent;
using engine::GUIStyle;

// Takes the three states by pointer so that one loop checks the same defaults on each. The size of
// 16 is the resolved one, for a style with neither a font nor a size set.
TEST_F(GuiTest, NewStyleStartsWithTheDocumentedDefaults) {
    const GUIStyle style;
    for (const auto* state : {&style.normal, &style.active, &style.onNormal}) {
        EXPECT_FALSE(state->background);
        EXPECT_EQ(state->textColor, engine::Color::black());
    }
    EXPECT_FALSE(style.font);
    EXPECT_EQ(style.ResolvedPixelSize(), 16);
    EXPECT_EQ(style.alignment, engine::TextAnchor::UpperLeft);
    EXPECT_EQ(style.contentOffset, Vector2(0, 0));
    EXPECT_FALSE(style.wordWrap);
}

// Compares sizes with each other instead of with fixed pixel counts, which would tie the test to
// one font. Size 32 is twice the default 16, and the factor of 1.5 leaves room for rounding; two
// lines must be exactly twice as high as one.
TEST_F(GuiTest, SizesComeFromTheFontsMetrics) {
    GUIStyle small, large;
    large.fontSize = 32;
    const Vector2 shortText = small.CalcSize(GUIContent("Menu"));
    const Vector2 longText = small.CalcSize(GUIContent("Menu and more"));
    const Vector2 largeText = large.CalcSize(GUIContent("Menu"));
    EXPECT_GT(shortText.x, 0);
    EXPECT_GT(longText.x, shortText.x);
    EXPECT_GT(largeText.y, shortText.y * 1.5f);
    EXPECT_FLOAT_EQ(small.CalcSize(GUIContent("Two\nlines")).y, 2 * shortText.y);

    // Content with only a picture is measured by the picture's pixels, without any part from the
    // font.
    auto picture = engine::Texture2D::Create(64, 32);
    const Vector2 pictureSize = small.CalcSize(GUIContent(engine::Ref<engine::Texture>(picture)));
    EXPECT_EQ(pictureSize, Vector2(64, 32));
}

// At 100 wide the ten words must take more than twice the height they have at 2000. The plain
// style does not wrap, so its height must not depend on the width.
TEST_F(GuiTest, WrappingStylesGrowTallerWhenNarrower) {
    GUIStyle wrapping, plain;
    wrapping.wordWrap = true;
    const GUIContent text("one two three four five six seven eight nine ten");
    const float wide = wrapping.CalcHeight(text, 2000);
    const float narrow = wrapping.CalcHeight(text, 100);
    EXPECT_GT(narrow, 2 * wide);
    EXPECT_FLOAT_EQ(plain.CalcHeight(text, 100), plain.CalcHeight(text, 2000));
}

TEST_F(GuiTest, TextUsesTheStyleFontElseTheSkinFontElseTheBuiltIn) {
    auto font = [](const char* file) {
        return engine::ObjectStore::Adopt(std::make_shared<engine::Font>(file, "Test"));
    };
    auto styleFont = font("/fonts/style.ttf");
    auto skinFont = font("/fonts/skin.ttf");
    auto skin = engine::ObjectStore::Adopt(std::make_shared<engine::GUISkin>());
    // An empty reference means that the style or the skin sets no font.
    struct Case {
        engine::Ref<engine::Font> style;
        engine::Ref<engine::Font> skin;
        std::string expected;
    };
    // Takes away one font at a time, from the most specific source down, so each row shows the
    // next source in line being used.
    const Case cases[] = {{styleFont, skinFont, "/fonts/style.ttf"},
                          {nullptr, skinFont, "/fonts/skin.ttf"},
                          {nullptr, nullptr, engine::text::DefaultFontPath()}};
    for (const auto& c : cases) {
        GUIStyle style;
        style.font = c.style;
        skin->font = c.skin;
        // The skin is chosen within the pass, since each call begins with the built-in skin.
        Pass(EventType::Repaint, {}, [&] {
            engine::GUI::set_skin(skin);
            engine::GUI::Label(Rect(0, 0, 100, 20), "text", style);
        });
        const auto texts = Texts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].fontFile, c.expected);
    }
}

TEST_F(GuiTest, PictureButtonFitsThePictureByTheAlignment) {
    // Two pixels of four bytes each, in a picture twice as wide as it is high.
    auto picture = engine::Texture2D::CreateWithPixels(2, 1, {1, 2, 3, 255, 4, 5, 6, 255});
    GUIStyle style;
    style.alignment = engine::TextAnchor::MiddleRight;
    Pass(EventType::Repaint, {}, [&] {
        engine::GUI::Button(Rect(0, 0, 100, 100), engine::Ref<engine::Texture>(picture), style);
    });
    const auto quads = QuadsShowing(NameOf(picture));
    ASSERT_EQ(quads.size(), 1u);
    // The 2 x 1 picture grows until it fills the width: 100 x 50. That leaves 50 of the height,
    // and the middle alignment puts half of it above, so y is 25.
    EXPECT_FLOAT_EQ(quads[0].width, 100);
    EXPECT_FLOAT_EQ(quads[0].height, 50);
    EXPECT_FLOAT_EQ(quads[0].y, 25);
}

TEST_F(GuiTest, DestroyedPictureDrawsNothing) {
    auto picture = engine::Texture2D::CreateWithPixels(1, 1, {1, 2, 3, 255});
    // Read while the texture still exists; the name is needed afterwards to search what was drawn.
    const unsigned name = NameOf(picture);
    engine::Object::DestroyImmediate(picture);
    Pass(EventType::Repaint, {}, [&] {
        // The reference is still held but its object is gone. Drawing it must be skipped quietly,
        // with neither a quad nor an error.
        engine::GUI::DrawTexture(Rect(0, 0, 10, 10), engine::Ref<engine::Texture>(picture));
    });
    EXPECT_TRUE(QuadsShowing(name).empty());
    EXPECT_TRUE(ErrorLines().empty());
}

}  // namespace
}  // namespace guitest
