/*
 * Draws the immediate-mode controls and turns presses into their return values. An overload
 * without a style takes one from the current skin and forwards to the styled overload, which draws
 * the background first and the text or picture on top. Buttons and toggles get an id from
 * NextControlId and pass it with the rectangle to HandlePress, whose answer picks both the look
 * and the result. Skin and matrix live in the current Pass, so a change applies to what is drawn
 * after it.
 */
#include "platform/engine/gui/GUI.h"

#include "platform/engine/gui/GUIState.h"

namespace engine {

using namespace guistate;

namespace {

// Box and label: background and text in the normal state, no input.
void DrawPassive(const Rect& rect, const std::string& text, const GUIStyle& style) {
    DrawBackground(rect, style.normal);
    DrawText(rect, text, style, style.normal);
}

// The active look needs held and over together, so a held button shows normal again while the
// pointer is dragged off it. With both a picture and a text set, only the picture is drawn.
bool PressableButton(const Rect& rect, const GUIContent& content, const GUIStyle& style) {
    const Press press = HandlePress(NextControlId(), rect);
    const GUIStyleState& state = press.held && press.over ? style.active : style.normal;
    DrawBackground(rect, state);
    if (content.image)
        DrawImage(rect, content.image, style);
    else
        DrawText(rect, content.text, style, state);
    return press.completed;
}

}  // namespace

Ref<GUISkin> GUI::skin() {
    const Ref<GUISkin>& current = CurrentPass().skin;
    return current ? current : GUISkin::BuiltIn();
}

void GUI::set_skin(const Ref<GUISkin>& value) { CurrentPass().skin = value; }

Matrix4x4 GUI::matrix() { return CurrentPass().matrix; }
void GUI::set_matrix(const Matrix4x4& value) { CurrentPass().matrix = value; }

void GUI::Box(const Rect& rect, const std::string& text) { Box(rect, text, skin()->box()); }
void GUI::Box(const Rect& rect, const std::string& text, GUIStyleParam style) {
    DrawPassive(rect, text, style.get());
}

void GUI::Label(const Rect& rect, const std::string& text) { Label(rect, text, skin()->label()); }
void GUI::Label(const Rect& rect, const std::string& text, GUIStyleParam style) {
    DrawPassive(rect, text, style.get());
}

bool GUI::Button(const Rect& rect, const std::string& text) { return Button(rect, text, skin()->button()); }
bool GUI::Button(const Rect& rect, const std::string& text, GUIStyleParam style) {
    return PressableButton(rect, GUIContent(text), style.get());
}
bool GUI::Button(const Rect& rect, const Ref<Texture>& image) { return Button(rect, image, skin()->button()); }
bool GUI::Button(const Rect& rect, const Ref<Texture>& image, GUIStyleParam style) {
    return PressableButton(rect, GUIContent(image), style.get());
}

bool GUI::Toggle(const Rect& rect, bool value, const std::string& text) {
    return Toggle(rect, value, text, skin()->toggle());
}
bool GUI::Toggle(const Rect& rect, bool value, const std::string& text, GUIStyleParam style) {
    const GUIStyle& s = style.get();
    const Press press = HandlePress(NextControlId(), rect);
    // Held wins over on and off. The look follows the value passed in: a press completed with
    // value true returns false, but the off look waits until the caller passes false back.
    const GUIStyleState& state = press.held && press.over ? s.active : value ? s.onNormal : s.normal;
    DrawBackground(rect, state);
    DrawText(rect, text, s, state);
    return press.completed ? !value : value;
}

void GUI::DrawTexture(const Rect& rect, const Ref<Texture>& image) { DrawStretched(rect, image); }

}  // namespace engine
