#pragma once
// MenuRadioGroup: a column of full-width toggle rows of which exactly one is
// selected. A touch on another entry selects it (and only it) and raises
// SelectionChanged with its index; a touch on the selected entry does
// nothing, so a touch never empties the selection.
//
// Rows are stacked from y with 2 units after each row. GetHeight answers the
// absolute y 2 units below the last row (not the group's own height): a page
// sets its cursor to it.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/gui/GUIStyle.h"
#include "scripts/menu/MenuWidget.h"
#include "scripts/menu/RelativeRect.h"

namespace scripts {

class MenuRadioGroup : public MenuWidget {
public:
    // One style per text at least (IndexOutOfRangeException otherwise); each
    // style needs a normal background (NullReferenceException otherwise);
    // `selected` must name an entry (IndexOutOfRangeException otherwise).
    MenuRadioGroup(int selected, std::vector<std::string> texts,
                   std::vector<std::shared_ptr<engine::GUIStyle>> styles, float y);

    void Draw() override;
    float GetHeight() const override { return bottomY_; }
    float GetWidth() const override { return kReferenceWidth; }

    // Moves the selection to `index` without raising SelectionChanged; an
    // index that names no entry changes nothing.
    void Select(int index);
    // Deselects every entry; true.
    bool ClearSelection();

    engine::Event<int> SelectionChanged;

    const std::vector<bool>& selected() const { return selected_; }
    const std::vector<RelativeRect>& rects() const { return rects_; }
    const std::vector<std::string>& texts() const { return texts_; }

private:
    float bottomY_;
    std::vector<bool> pressed_;  // what the engine's toggles returned in the last draw
    std::vector<bool> selected_;
    std::vector<RelativeRect> rects_;
    std::vector<std::shared_ptr<engine::GUIStyle>> styles_;
    std::vector<std::string> texts_;
};

}  // namespace scripts
