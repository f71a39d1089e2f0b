#include "scripts/menu/MenuPage.h"

#include <optional>

#include "platform/engine/Resources.h"
#include "platform/engine/Screen.h"
#include "platform/engine/gui/TextAnchor.h"
#include "scripts/menu/InputBlocker.h"
#include "scripts/menu/Resources.h"
#include "scripts/menu/TextSizing.h"

namespace scripts {

namespace {

namespace paths = resource_paths;

// The recipe for one style: which backgrounds it loads, how its text is aligned and how far the
// text is moved to the right.
struct StyleLook {
    const char* normal;
    const char* active;    // null: not set
    const char* onNormal;  // null: not set
    engine::TextAnchor alignment;
    std::optional<float> textOffset;  // fraction of the screen width; none: not set
};

// A null path gives an empty reference without asking the resource loader.
engine::Ref<engine::Texture2D> LoadBackground(const char* path) {
    return path ? engine::Resources::Load<engine::Texture2D>(path) : engine::Ref<engine::Texture2D>();
}

std::shared_ptr<engine::GUIStyle> MakeStyle(const StyleLook& look) {
    auto style = std::make_shared<engine::GUIStyle>();
    style->normal.background = LoadBackground(look.normal);
    style->active.background = LoadBackground(look.active);
    style->onNormal.background = LoadBackground(look.onNormal);
    style->font = MenuPage::PickFont();
    style->alignment = look.alignment;
    // Turned into pixels once, here: 0.08 on a screen 1080 wide moves the text 86.4 pixels to the
    // right, and a later change of width does not alter it.
    if (look.textOffset)
        style->contentOffset = engine::Vector2(*look.textOffset * static_cast<float>(engine::Screen::width()), 0);
    return style;
}

// Letters for the rows the style's background makes on a screen `width`
// pixels wide; a style without a background keeps its font's own size.
void SizeTextForRows(engine::GUIStyle& style, int width) {
    if (!style.normal.background) return;
    const float rowHeight = static_cast<float>(style.normal.background->height()) * static_cast<float>(width) /
                            kReferenceWidth;
    style.fontSize = text_sizing::PixelSizeForRow(rowHeight);
}

constexpr auto kLeft = engine::TextAnchor::MiddleLeft;
constexpr auto kCentre = engine::TextAnchor::MiddleCenter;

}  // namespace

MenuPage::MenuPage() {
    widgets_.push_back(std::make_shared<InputBlocker>());
    labelStyle_ = MakeStyle({paths::kLabelBackground, nullptr, nullptr, kLeft, 0.04f});
    plainToggleStyle_ = MakeStyle(
        {paths::kToggleBackground, paths::kToggleBackground, paths::kToggleBackground, kLeft, 0.08f});
    checkToggleStyle_ = MakeStyle(
        {paths::kCheckOffBackground, paths::kCheckOnBackground, paths::kCheckOnBackground, kLeft, 0.08f});
    optionToggleStyle_ = MakeStyle(
        {paths::kToggleBackground, paths::kOptionOnBackground, paths::kOptionOnBackground, kLeft, 0.08f});
    noteStyle_ = MakeStyle({paths::kNoteBackground, nullptr, nullptr, kLeft, 0.08f});
    buttonStyle_ = MakeStyle({paths::kButtonBackground, paths::kButtonPressedBackground,
                              paths::kButtonPressedBackground, kCentre, std::nullopt});
    // A button keeps the rectangle it was given, so its letters keep the
    // size of this screen; rows follow the width at every draw.
    SizeTextForRows(*buttonStyle_, engine::Screen::width());
    SizeRowTexts();
}

void MenuPage::SizeRowTexts() {
    const int width = engine::Screen::width();
    for (const auto* style : {&labelStyle_, &plainToggleStyle_, &checkToggleStyle_, &optionToggleStyle_, &noteStyle_})
        SizeTextForRows(**style, width);
}

// Height is tested first, so a screen 1920 high at 160 dpi gets the tall-screen font, not the
// low-density one.
engine::Ref<engine::Font> MenuPage::PickFont() {
    const char* path = engine::Screen::height() > 1500  ? paths::kTallScreenFont
                       : engine::Screen::dpi() < 170.0f ? paths::kLowDensityFont
                                                         : paths::kDefaultFont;
    return engine::Resources::Load<engine::Font>(path);
}

void MenuPage::Draw() {
    SizeRowTexts();
    for (const auto& widget : widgets_) widget->Draw();
}

// The caller has already built the row at the old cursor, so the cursor may move only now. If the
// row's constructor throws, this is never reached and the page stays unchanged. Buttons come
// through here too, but their height of 0 leaves the cursor in place.
template <class Row>
std::shared_ptr<Row> MenuPage::AddRow(std::shared_ptr<Row> row) {
    cursorY_ += row->GetHeight();
    widgets_.push_back(row);
    return row;
}

std::shared_ptr<MenuLabel> MenuPage::AddLabel(const std::string& text) {
    return AddRow(std::make_shared<MenuLabel>(text, labelStyle_, cursorY_));
}

std::shared_ptr<MenuLabel> MenuPage::AddNote(const std::string& text) {
    return AddRow(std::make_shared<MenuLabel>(text, noteStyle_, cursorY_));
}

std::shared_ptr<MenuToggle> MenuPage::AddToggle(const std::string& text) {
    return AddRow(std::make_shared<MenuToggle>(text, false, plainToggleStyle_, cursorY_));
}

std::shared_ptr<MenuToggle> MenuPage::AddCheckToggle(const std::string& text, bool isOn) {
    return AddRow(std::make_shared<MenuToggle>(text, isOn, checkToggleStyle_, cursorY_));
}

std::shared_ptr<MenuToggle> MenuPage::AddOptionToggle(const std::string& text, bool isOn) {
    return AddRow(std::make_shared<MenuToggle>(text, isOn, optionToggleStyle_, cursorY_));
}

std::shared_ptr<MenuRadioGroup> MenuPage::AddRadioGroup(const std::vector<std::string>& texts, int selected) {
    // One entry per text, as the group demands, all pointing to the same style object.
    std::vector<std::shared_ptr<engine::GUIStyle>> styles(texts.size(), optionToggleStyle_);
    auto group = std::make_shared<MenuRadioGroup>(selected, texts, std::move(styles), cursorY_);
    // Assigned, not added, which is why the group bypasses AddRow: from cursor 96, two rows 80
    // high end at 96 + 82 + 82 = 260, and adding would give 356.
    cursorY_ = group->GetHeight();  // already an absolute y
    widgets_.push_back(group);
    return group;
}

std::shared_ptr<MenuButton> MenuPage::AddButton(const std::string& text, engine::Rect rect) {
    // The rectangle is in pixels and goes to the button as given; the cursor plays no part in it.
    return AddRow(std::make_shared<MenuButton>(buttonStyle_, text, rect));
}

std::shared_ptr<MenuButton> MenuPage::AddImageButton(const engine::Ref<engine::Texture>& picture,
                                                     engine::Rect rect) {
    return AddRow(std::make_shared<MenuButton>(buttonStyle_, picture, rect));
}

void MenuPage::AddSpace(float amount) { cursorY_ += amount; }

}  // namespace scripts
