// Every text of the menu and of the start-up screens fits the rectangle it
// is drawn in, on screens from tiny to the largest a session allows, at low
// and high densities: each drawn text is laid out again with the face and
// size it was drawn with, and its lines must lie inside their rectangle (for
// the full-screen switch, left of its check mark).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FlowTestSupport.h"
#include "platform/engine/ScriptBehaviour.h"
#include "platform/engine/render/DrawList.h"
#include "platform/engine/text/DefaultFont.h"
#include "platform/engine/text/FontCache.h"
#include "platform/engine/text/TextLayout.h"
#include "scripts/ar/ArOptionsMenu.h"
#include "scripts/flow/InfoTextScreen.h"
#include "scripts/flow/InitErrorScreen.h"
#include "scripts/flow/ScreenResources.h"

namespace flowtest {
namespace {

using engine::render::TextCommand;

// The check mark of the switch pictures (tools/pictures/menu.json) begins at
// 714 of their 800 pixels: the switch's text must end before it.
constexpr float kCheckMarkLeft = 714.0f / 800.0f;
// Layout places lines on whole pixels.
constexpr float kRounding = 0.5f;

class Painter : public engine::ScriptBehaviour {
public:
    std::function<void()> paint;
    void OnGUI() override {
        if (paint) paint();
    }
};

struct ScreenCase {
    int width, height;
    float dpi;
};

std::string Describe(const ScreenCase& c) {
    return std::to_string(c.width) + " x " + std::to_string(c.height) + " at " + std::to_string(c.dpi) + " dpi";
}

class TextFitTest : public FlowTest {
protected:
    // Runs `check` on a fresh engine for each screen of kScreens.
    void OnEveryScreen(const std::function<void()>& check);

    // Draws `paint` in one frame and checks every text it drew. Returns the
    // texts drawn, so that a test can tell that the screen drew what it should.
    static std::vector<std::string> ExpectTextsFit(std::function<void()> paint) {
        auto painter = engine::GameObject::Create("Painter")->AddComponent<Painter>();
        painter->paint = std::move(paint);
        engine::Engine::RunFrame();
        std::vector<std::string> drawn;
        for (const auto& command : engine::GUIPassRunner::RepaintList().commands) {
            const auto* text = std::get_if<TextCommand>(&command.content);
            if (text == nullptr || text->text.empty()) continue;
            drawn.push_back(text->text.substr(0, 20));
            ExpectFits(*text);
        }
        engine::Object::DestroyImmediate(painter->gameObject());
        return drawn;
    }

    static void ExpectFits(const TextCommand& text) {
        const std::string file = text.fontFile.empty() ? engine::text::DefaultFontPath() : text.fontFile;
        auto face = engine::text::FontCache::Shared().Get(
            file, text.pixelSize > 0 ? text.pixelSize : engine::render::kDefaultPixelSize);
        const auto& r = text.rect;
        const auto b = engine::text::LayoutText(*face, text.text, {r.x, r.y, r.width, r.height},
                                                engine::text::AnchorFromInt(text.anchor), text.wordWrap,
                                                {text.contentOffset.x, text.contentOffset.y})
                           .bounds;
        const bool isSwitch = text.text == scripts::options_texts::kFullscreenSwitch;
        const float right = r.x + r.width * (isSwitch ? kCheckMarkLeft : 1.0f);
        const bool fits = b.x >= r.x - kRounding && b.x + b.width <= right + kRounding && b.height <= r.height &&
                          b.y >= r.y - kRounding && b.y + b.height <= r.y + r.height + kRounding;
        EXPECT_TRUE(fits) << "\"" << text.text.substr(0, 40) << "\" at " << text.pixelSize << " px spans ("
                          << b.x << ", " << b.y << ", " << b.width << " x " << b.height << ") in (" << r.x << ", "
                          << r.y << ", " << r.width << " x " << r.height << ")"
                          << (isSwitch ? ", whose check mark begins at " + std::to_string(right) : std::string());
    }
};

// From the smallest screen whose rows can hold one-pixel letters (17 pixels
// wide: below, even those run past the switch's mark) to the largest a
// session allows, portrait and landscape, low to high density.
const ScreenCase kScreens[] = {
    {320, 480, 200},   {320, 480, 160},    {240, 320, 120},     {640, 1136, 326},  {750, 1334, 326},
    {1080, 1920, 480}, {1536, 2048, 264},  {1920, 1080, 160},   {2048, 1536, 326}, {200, 1600, 300},
    {17, 25, 1},       {16384, 16384, 10000}, {16384, 400, 1}, {400, 16384, 500},  {1200, 1848, 300},
};

void TextFitTest::OnEveryScreen(const std::function<void()>& check) {
    for (const auto& c : kScreens) {
        SCOPED_TRACE(Describe(c));
        SetUp();
        engine::Screen::Configure(c.width, c.height, c.dpi);
        check();
        TearDown();
    }
}

TEST_F(TextFitTest, OptionsMenuTextsFitTheirRows) {
    OnEveryScreen([] {
        auto menu = std::make_shared<scripts::ArOptionsMenu>();
        menu->Init();
        EXPECT_EQ(ExpectTextsFit([menu] { menu->Draw(true); }).size(), 4u)
            << "title, two switches and the close button";
    });
}

TEST_F(TextFitTest, InformationScreenTextsFitTheirBarsAndTheTextArea) {
    OnEveryScreen([] {
        auto info = std::make_shared<scripts::InfoTextScreen>();
        info->set_Title(scripts::screen_texts::kInfoTitle);
        info->Init();
        EXPECT_EQ(ExpectTextsFit([info] { info->Draw(true); }).size(), 3u) << "title, text and button";
    });
}

TEST_F(TextFitTest, ErrorBoxTextsFitTheBox) {
    OnEveryScreen([] {
        auto box = engine::GameObject::Create("Errors")->AddComponent<scripts::InitErrorScreen>();
        box->InitStyles();
        for (int code = -1; code >= -7; --code) {
            SCOPED_TRACE("code " + std::to_string(code));
            box->SetError(code);
            EXPECT_EQ(ExpectTextsFit([box] { box->Draw(); }).size(), 3u) << "title, message and button";
        }
    });
}

}  // namespace
}  // namespace flowtest
