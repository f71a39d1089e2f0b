#pragma once
// Text from outside (names from scene files, paths, a media layer's reason)
// made safe to show on a terminal or as one line of a log: a line break
// becomes \n, a carriage return \r, a tab \t, and any other control
// character (a NUL too), or a byte that is not part of valid UTF-8,
// becomes \xHH. Everything else, other scripts' letters included, stays.

#include <string>
#include <string_view>

namespace engine {

std::string Printable(std::string_view text);

}  // namespace engine
