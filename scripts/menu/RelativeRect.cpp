/*
 * Turns fractions of the screen width into pixels by one common factor: on a 1080-pixel-wide
 * screen, 0.5 becomes 540 in x and y alike.
 */
#include "scripts/menu/RelativeRect.h"

#include "platform/engine/Screen.h"

namespace scripts {

RelativeRect::RelativeRect(float x_, float y_, float width_, float height_)
    : x(x_), y(y_), width(width_), height(height_) {}

engine::Rect RelativeRect::ToScreen() const {
    auto w = [] { return static_cast<float>(engine::Screen::width()); };
    return engine::Rect(x * w(), y * w(), width * w(), height * w());
}

}  // namespace scripts
