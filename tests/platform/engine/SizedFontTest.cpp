// Sized fonts: a .font resource names a face beside it and the pixel size the
// font is made for, which text drawn with it takes unless its style says
// otherwise.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/Assets.h"
#include "platform/engine/Resources.h"
#include "platform/engine/gui/GUIStyle.h"
#include "tests/platform/engine/EngineTestSupport.h"
#include "tests/platform/engine/TempResources.h"

#ifndef ARV_FONT_DIR
// Used when the build does not define ARV_FONT_DIR. The folder must hold DejaVuSans.ttf, or the
// copy in SetUp throws and the test fails.
#define ARV_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace {

using engine::Font;
using engine::Resources;
namespace fs = std::filesystem;

class SizedFontTest : public enginetest::EngineTest {
protected:
    // Being a member, it is built before SetUp runs, so its folder is already there and set as the
    // resource root.
    enginetest::TempResources res;

    void SetUp() override {
        EngineTest::SetUp();
        // copy_file does not create missing folders, so this has to come first.
        fs::create_directories(res.root() / "Fonts");
        fs::copy_file(fs::path(ARV_FONT_DIR) / "DejaVuSans.ttf", res.root() / "Fonts" / "Face.ttf");
    }
};

TEST_F(SizedFontTest, ADescriptorGivesTheFaceBesideItAtItsSize) {
    res.Raw("Fonts/Big.font", R"({ "file": "Face.ttf", "size": 40 })");
    const auto font = Resources::Load<Font>("Fonts/Big");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->pixelSize(), 40);
    EXPECT_EQ(font->filePath(), res.root() / "Fonts" / "Face.ttf");
    EXPECT_EQ(font->family(), "DejaVu Sans");

    const auto bare = Resources::Load<Font>("Fonts/Face");
    ASSERT_TRUE(bare);
    // 0 means the face has no size of its own; the style test below shows 16 being used for it.
    EXPECT_EQ(bare->pixelSize(), 0);
}

TEST_F(SizedFontTest, BadDescriptorsGiveNoFont) {
    struct Case {
        const char* name;
        const char* json;
    };
    int index = 0;
    // Each case breaks one thing and is written under a new path (Fonts/Bad1, Fonts/Bad2 and so
    // on), so no load can be answered with the result of an earlier case.
    for (const Case c : {Case{"not json", "{ file"}, Case{"no size", R"({ "file": "Face.ttf" })"},
                         Case{"size 0", R"({ "file": "Face.ttf", "size": 0 })"},
                         Case{"size as text", R"({ "file": "Face.ttf", "size": "40" })"},
                         Case{"face outside", R"({ "file": "../Face.ttf", "size": 20 })"},
                         Case{"absolute face", R"({ "file": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "size": 20 })"},
                         Case{"missing face", R"({ "file": "Gone.ttf", "size": 20 })"}}) {
        SCOPED_TRACE(c.name);
        const std::string path = "Fonts/Bad" + std::to_string(++index);
        res.Raw(path + ".font", c.json);
        EXPECT_FALSE(Resources::Load<Font>(path));
    }
}

TEST_F(SizedFontTest, AStyleTakesItsFontsSizeUnlessItSetsOne) {
    res.Raw("Fonts/Big.font", R"({ "file": "Face.ttf", "size": 40 })");
    engine::GUIStyle style;
    EXPECT_EQ(style.ResolvedPixelSize(), 16);
    style.font = Resources::Load<Font>("Fonts/Face");
    EXPECT_EQ(style.ResolvedPixelSize(), 16);
    style.font = Resources::Load<Font>("Fonts/Big");
    EXPECT_EQ(style.ResolvedPixelSize(), 40);
    style.fontSize = 12;
    EXPECT_EQ(style.ResolvedPixelSize(), 12);
}

}  // namespace
