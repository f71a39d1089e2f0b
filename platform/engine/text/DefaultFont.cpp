/*
 * Joins the build's font folder and the font file name.
 */
#include "platform/engine/text/DefaultFont.h"

namespace engine::text {

std::string DefaultFontPath() { return std::string(ARV_FONT_DIR) + "/DejaVuSans.ttf"; }

}  // namespace engine::text
