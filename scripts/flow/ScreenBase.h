#pragma once
// ScreenBase: how the screen flow drives a screen. A screen is a plain object
// that the flow (or the options menu) owns; it loads what it draws in Init,
// lets go of it in Release, and draws in the GUI pass that calls Draw.

namespace scripts {

class ScreenBase {
public:
    virtual ~ScreenBase() = default;

    // Loads and prepares what the screen draws.
    virtual void Init() = 0;
    // Lets go of what Init loaded.
    virtual void Release() = 0;
    // Draws into the current GUI pass when visible; draws nothing otherwise.
    virtual void Draw(bool visible) = 0;
};

}  // namespace scripts
