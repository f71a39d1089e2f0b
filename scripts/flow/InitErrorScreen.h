#pragma once
// InitErrorScreen: the error box shown in place of every other screen when
// the AR kit fails to start: a title, the message for the kit's code and a
// button that quits the app. It is laid out in 300 x 240 reference units and
// scaled about the screen centre by min(width, height) / 480.

#include <memory>
#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/ScriptBehaviour.h"
#include "platform/engine/gui/GUIStyle.h"

namespace scripts {

// The text of the box.
struct InitErrorText {
    std::string title;
    std::string message;  // empty when the code has no message
};

class InitErrorScreen : public engine::ScriptBehaviour {
public:
    // The reference size of the box, in units before scaling.
    static constexpr float kBoxWidth = 300.0f;
    static constexpr float kBoxHeight = 240.0f;
    // The Quit button in the box, in reference units.
    static constexpr engine::Rect kQuitButton{75, 185, 150, 50};

    // Creates the three styles with their font, backgrounds and alignment.
    void InitStyles();
    // Records the title and the message for `code`, and logs the code.
    void SetError(int code);
    // The whole box, in the current GUI pass.
    void Draw();
    // The Quit button (inside the box's area); quits the app when pressed.
    void DrawButtons();

    // The message for a kit init error code; empty for a code not listed.
    static std::string MessageFor(int code);
    // The log line's start; the code follows in decimal.
    static constexpr const char* kLogPrefix = "AR kit failed to start, error code ";
    static constexpr const char* kTitle = "The camera view cannot start";

    // Where the Quit button lands on a screen of that size, in screen pixels.
    static engine::Rect QuitButtonOnScreen(int screenWidth, int screenHeight);
    // The box's top-left corner in reference units (before scaling).
    static engine::Vector2 BoxOrigin(int screenWidth, int screenHeight);
    static float Scale(int screenWidth, int screenHeight);

    const InitErrorText& errorText() const { return errorText_; }
    const std::shared_ptr<engine::GUIStyle>& titleStyle() const { return titleStyle_; }
    const std::shared_ptr<engine::GUIStyle>& bodyStyle() const { return bodyStyle_; }
    const std::shared_ptr<engine::GUIStyle>& buttonStyle() const { return buttonStyle_; }

private:
    std::shared_ptr<engine::GUIStyle> titleStyle_;
    std::shared_ptr<engine::GUIStyle> bodyStyle_;
    std::shared_ptr<engine::GUIStyle> buttonStyle_;
    InitErrorText errorText_;
};

}  // namespace scripts
