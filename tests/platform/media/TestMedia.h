#pragma once
// Where the generated test clips are, and how to read a frame index back
// from a picture's colour (each level sits 32 or 64 apart, so the small
// errors of the YUV round trip never reach the next level).

#include <cmath>
#include <string>

namespace testmedia {

inline std::string Path(const std::string& name) { return std::string(ARV_TEST_MEDIA_DIR) + "/" + name; }

inline int Level(int value, int offset, int step) {
    return static_cast<int>(std::lround(static_cast<double>(value - offset) / step));
}

// The frame index that the clips' colour code gives for an RGB colour.
inline int IndexOfColour(int red, int green, int blue) {
    return Level(red, 16, 32) + 8 * Level(green, 16, 32) + 64 * Level(blue, 32, 64);
}

// The code repeats every 256 frames: of the indices that look like `index`,
// the one nearest to `expected`.
inline int IndexNear(int index, int expected) {
    constexpr int kCycle = 256;
    return index + kCycle * static_cast<int>(std::lround(static_cast<double>(expected - index) / kCycle));
}

}  // namespace testmedia
