#pragma once
// The fonts the text tests measure with.

#include <string>

namespace engine::text::testing {

inline std::string SansFont() { return std::string(ARV_FONT_DIR) + "/DejaVuSans.ttf"; }
inline std::string MonoFont() { return std::string(ARV_FONT_DIR) + "/DejaVuSansMono.ttf"; }

}  // namespace engine::text::testing
