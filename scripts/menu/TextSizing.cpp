#include "scripts/menu/TextSizing.h"

#include <algorithm>
#include <cmath>

namespace scripts::text_sizing {

namespace {

constexpr float kShareOfRow = 0.4f;
constexpr int kSmallest = 1;
constexpr int kLargest = 1024;  // the engine's fonts open at 1 to 1024 pixels

}  // namespace

int PixelSizeForRow(float rowHeight) {
    const float size = std::floor(std::max(0.0f, rowHeight) * kShareOfRow);
    if (!(size < static_cast<float>(kLargest))) return kLargest;
    return std::max(kSmallest, static_cast<int>(size));
}

}  // namespace scripts::text_sizing
