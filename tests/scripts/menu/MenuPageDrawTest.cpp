// Drawing a menu page: its widgets in order and the pictures of their
// states. How a press on a shown page meets the gesture poll is tested with
// the options menu in the flow (tests/scripts/ar).

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "MenuTestSupport.h"
#include "platform/engine/Object.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/gui/GUIPassRunner.h"
#include "platform/gl/EglContext.h"
#include "scripts/menu/InputBlocker.h"
#include "scripts/menu/MenuPage.h"
#include "scripts/menu/Resources.h"

namespace {

using engine::Rect;
using menutest::MenuTest;
using scripts::MenuPage;
namespace paths = scripts::resource_paths;

using MenuPageDrawTest = MenuTest;

// Texts drawn by the last repaint, in drawing order.
std::vector<std::string> RepaintedTexts() {
    std::vector<std::string> out;
    for (const auto& cmd : engine::GUIPassRunner::RepaintList().commands)
        if (const auto* text = std::get_if<engine::render::TextCommand>(&cmd.content))
            if (!text->text.empty()) out.push_back(text->text);
    return out;
}

TEST_F(MenuPageDrawTest, DrawsEveryWidgetInTheOrderAdded) {
    auto page = std::make_shared<MenuPage>();
    page->AddLabel("Title");
    page->AddButton("Close", Rect(0, 1800, 1080, 90));
    page->AddToggle("Switch");
    page->AddRadioGroup({"One", "Two"}, 0);
    page->AddNote("Note");
    Show([page] { page->Draw(); });
    engine::Engine::RunFrame();
    EXPECT_EQ(RepaintedTexts(), (std::vector<std::string>{"Title", "Close", "Switch", "One", "Two", "Note"}));
}

// --- The pictures the widgets show (textures need a GL context) -----------

class MenuPicturesTest : public MenuTest {
protected:
    // The GL names of the pictures the last repaint drew, in drawing order.
    static std::vector<unsigned> RepaintedPictures() {
        std::vector<unsigned> out;
        for (const auto& cmd : engine::GUIPassRunner::RepaintList().commands)
            if (const auto* quad = std::get_if<engine::render::QuadCommand>(&cmd.content))
                if (quad->texture != 0) out.push_back(quad->texture);
        return out;
    }
    static unsigned Picture(const char* path) {
        return engine::Resources::Load<engine::Texture2D>(path)->GetNativeTextureID();
    }

    gl::EglContext context_;
};

TEST_F(MenuPicturesTest, ANewPageDrawsOnlyItsBlocker) {
    auto page = std::make_shared<MenuPage>();
    Show([page] { page->Draw(); });
    engine::Engine::RunFrame();
    EXPECT_EQ(RepaintedPictures(), std::vector<unsigned>{Picture(paths::kBlockerBackground)});
    EXPECT_TRUE(RepaintedTexts().empty());
}

TEST_F(MenuPicturesTest, EachStyleShowsItsStatePictures) {
    auto page = std::make_shared<MenuPage>();
    page->AddCheckToggle("Check", false);  // rows 0..80 units
    page->AddOptionToggle("Option", true);  // rows 80..160 units
    page->AddButton("Close", Rect(0, 1800, 1080, 90));
    Show([page] { page->Draw(); });
    const unsigned blocker = Picture(paths::kBlockerBackground);
    const unsigned checkOff = Picture(paths::kCheckOffBackground);
    const unsigned checkOn = Picture(paths::kCheckOnBackground);
    const unsigned optionOn = Picture(paths::kOptionOnBackground);
    const unsigned button = Picture(paths::kButtonBackground);
    const unsigned pressed = Picture(paths::kButtonPressedBackground);

    engine::Engine::RunFrame();
    EXPECT_EQ(RepaintedPictures(), (std::vector<unsigned>{blocker, checkOff, optionOn, button}));

    Tap({540, 54});  // the check toggle, 0..108 pixels
    EXPECT_EQ(RepaintedPictures(), (std::vector<unsigned>{blocker, checkOn, optionOn, button}));

    engine::Input::InjectPointerDown(ToInput({540, 1845}));  // held on the button
    engine::Engine::RunFrame();
    EXPECT_EQ(RepaintedPictures(), (std::vector<unsigned>{blocker, checkOn, optionOn, pressed}));
}

TEST_F(MenuPicturesTest, APictureButtonWhosePictureIsDestroyedDrawsWithoutIt) {
    auto page = std::make_shared<MenuPage>();
    auto picture = engine::Texture2D::CreateWithPixels(2, 2, std::vector<std::uint8_t>(16, 255));
    const auto pictureButton = page->AddImageButton(picture, Rect(100, 100, 200, 200));
    int clicks = 0;
    const auto token = engine::MakeEventToken();
    pictureButton->Clicked.Add(token, [&clicks] { ++clicks; });
    Show([page] { page->Draw(); });
    const unsigned name = picture->GetNativeTextureID();
    const unsigned blocker = Picture(paths::kBlockerBackground);
    const unsigned button = Picture(paths::kButtonBackground);

    engine::Engine::RunFrame();
    EXPECT_EQ(RepaintedPictures(), (std::vector<unsigned>{blocker, button, name}));

    engine::Object::DestroyImmediate(picture);
    engine::Engine::RunFrame();
    EXPECT_EQ(RepaintedPictures(), (std::vector<unsigned>{blocker, button}));
    EXPECT_TRUE(RepaintedTexts().empty()) << "its text is empty";
    Tap({200, 200});
    EXPECT_EQ(clicks, 1) << "it still works as a button";
    EXPECT_TRUE(ErrorLines().empty());
}

}  // namespace
