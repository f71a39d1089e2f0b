/*
 * Holds what widgets share: a font choice by screen density, and the measuring of a style's
 * background that sets the height of menu rows.
 */
#include "scripts/menu/MenuWidget.h"

#include "platform/engine/Exceptions.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Screen.h"
#include "scripts/menu/Resources.h"

namespace scripts {

engine::Ref<engine::Font> MenuWidget::PickFont() {
    // The size test picks the dense font at any dpi, but only for exactly 1200 x 1848; the same
    // screen turned sideways goes by dpi alone.
    const bool dense = engine::Screen::dpi() > 260.0f ||
                       (engine::Screen::width() == 1200 && engine::Screen::height() == 1848);
    return engine::Resources::Load<engine::Font>(dense ? resource_paths::kHighDensityFont
                                                       : resource_paths::kDefaultFont);
}

engine::Vector2 MenuWidget::NormalBackgroundSize(const std::shared_ptr<engine::GUIStyle>& style) {
    if (!style) throw engine::NullReferenceException();
    const auto& background = style->normal.background;
    // Rows use these texture pixels directly as layout units, so a background 80 pixels high makes
    // a row a tenth of the screen width high.
    return engine::Vector2(static_cast<float>(background->width()),
                           static_cast<float>(background->height()));
}

}  // namespace scripts
