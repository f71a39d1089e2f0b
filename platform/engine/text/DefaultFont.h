#pragma once

#include <string>

namespace engine::text {

// The font used where a style names none: DejaVu Sans from the system's font
// folder, fixed when the project is configured.
std::string DefaultFontPath();

}  // namespace engine::text
