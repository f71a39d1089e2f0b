#include "scripts/menu/InputBlocker.h"

#include "platform/engine/Input.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/gui/GUI.h"
#include "scripts/flow/TouchGestures.h"
#include "scripts/menu/Resources.h"

namespace scripts {

InputBlocker::InputBlocker()
    : rect_(0, 0, static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())),
      style_(std::make_shared<engine::GUIStyle>()) {
    style_->normal.background = engine::Resources::Load<engine::Texture2D>(resource_paths::kBlockerBackground);
}

void InputBlocker::Draw() {
    engine::GUI::Box(rect_, "", style_);
    const bool down = engine::Input::GetMouseButtonDown(0);
    if (down || engine::Input::GetMouseButtonUp(0)) TouchGestures::inputConsumed = true;
    // The gestures have polled this frame already; they would see the
    // release of a press held over several frames as a tap.
    if (down) TouchGestures::ConsumeUntilRelease();
}

}  // namespace scripts
