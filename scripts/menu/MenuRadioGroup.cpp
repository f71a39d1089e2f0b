/*
 * Lays out a column of toggles once and keeps a single one of them selected as touches arrive. The
 * engine's toggles hold no state here: each draw passes in selected_ and reads back what the touch
 * made of it.
 */
#include "scripts/menu/MenuRadioGroup.h"

#include "platform/engine/Exceptions.h"
#include "platform/engine/gui/GUI.h"
#include "scripts/flow/TouchGestures.h"

namespace scripts {

namespace {
constexpr float kGapAfterRow = 2.0f;  // units
}

MenuRadioGroup::MenuRadioGroup(int selected, std::vector<std::string> texts,
                               std::vector<std::shared_ptr<engine::GUIStyle>> styles, float y)
    : bottomY_(y), styles_(std::move(styles)), texts_(std::move(texts)) {
    // Extra styles are allowed and ignored; only a shortage would make the loop below read past
    // the end.
    if (styles_.size() < texts_.size()) throw engine::IndexOutOfRangeException();
    for (std::size_t i = 0; i < texts_.size(); ++i) {
        const float h = NormalBackgroundSize(styles_[i]).y;
        rects_.emplace_back(0, bottomY_ / kReferenceWidth, 1, h / kReferenceWidth);
        // bottomY_ serves as the running cursor and ends as the value GetHeight returns: from y
        // 10, rows 50 high sit at 10 and 62, and it ends at 114.
        bottomY_ += h + kGapAfterRow;
    }
    // An empty list of texts always ends here, because no index can name an entry.
    if (selected < 0 || static_cast<std::size_t>(selected) >= texts_.size())
        throw engine::IndexOutOfRangeException();
    pressed_.assign(texts_.size(), false);
    selected_.assign(texts_.size(), false);
    selected_[static_cast<std::size_t>(selected)] = true;
}

void MenuRadioGroup::Draw() {
    for (std::size_t i = 0; i < rects_.size(); ++i) {
        pressed_[i] = engine::GUI::Toggle(rects_[i].ToScreen(), selected_[i], texts_[i], styles_[i]);
        // Touching the selected entry makes the toggle return false, which is skipped; selected_
        // stays true and the next draw shows it on again.
        if (!pressed_[i] || selected_[i]) continue;
        // Clearing before setting keeps the selection single. Entries above this one were already
        // drawn with the old state and change their look at the next draw.
        ClearSelection();
        selected_[i] = true;
        if (!SelectionChanged.HasHandlers()) continue;
        SelectionChanged.Raise(static_cast<int>(i));
        TouchGestures::inputConsumed = true;
    }
}

void MenuRadioGroup::Select(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= selected_.size()) return;
    ClearSelection();
    selected_[static_cast<std::size_t>(index)] = true;
}

bool MenuRadioGroup::ClearSelection() {
    selected_.assign(selected_.size(), false);
    return true;
}

}  // namespace scripts
