#pragma once
// Where a style places its content inside a control's rectangle: the text
// module's anchor, so a style's alignment goes to text layout unchanged.

#include "platform/engine/text/TextLayout.h"

namespace engine {

using TextAnchor = text::Anchor;

}  // namespace engine
