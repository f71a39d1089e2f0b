// First, inert implementation: every control draws nothing and reports no press.
#include "platform/engine/gui/GUI.h"
#include "platform/engine/gui/GUIEvent.h"
#include "platform/engine/gui/GUILayout.h"
#include "platform/engine/gui/GUIPassRunner.h"
#include "platform/engine/gui/GUIUtility.h"

namespace engine {

// GUISkin.cpp and GUIStyle.cpp define the same GUIStyle and GUISkin members as this file, so a
// program can link only one of the two sets.
Vector2 GUIStyle::CalcSize(const GUIContent&) const { return {}; }
float GUIStyle::CalcHeight(const GUIContent&, float) const { return 0; }
std::string GUIStyle::ResolvedFontFile() const { return {}; }
int GUIStyle::ResolvedPixelSize() const { return 16; }

// The styles must exist even though nothing is drawn, because the header's accessors dereference
// these pointers.
GUISkin::GUISkin()
    : box_(std::make_shared<GUIStyle>()), label_(std::make_shared<GUIStyle>()),
      button_(std::make_shared<GUIStyle>()), toggle_(std::make_shared<GUIStyle>()),
      scrollView_(std::make_shared<GUIStyle>()), verticalScrollbar_(std::make_shared<GUIStyle>()),
      verticalScrollbarThumb_(std::make_shared<GUIStyle>()),
      horizontalScrollbar_(std::make_shared<GUIStyle>()),
      horizontalScrollbarThumb_(std::make_shared<GUIStyle>()) {}
// Gives an empty Ref, so a caller has to test it before use.
Ref<GUISkin> GUISkin::BuiltIn() { return {}; }
// Neither argument is looked at, so malformed JSON gives a default skin here instead of an
// exception.
std::shared_ptr<GUISkin> GUISkin::FromJson(const std::string&, const std::string&) {
    return std::make_shared<GUISkin>();
}
std::shared_ptr<GUISkin> GUISkin::FromFile(const std::filesystem::path&) { return std::make_shared<GUISkin>(); }
void GUISkin::RegisterLoader() {}

// One static event serves all callers, so a change made through the reference stays visible to the
// next caller.
GUIEvent& GUIEvent::current() {
    static GUIEvent event;
    return event;
}

Ref<GUISkin> GUI::skin() { return {}; }
void GUI::set_skin(const Ref<GUISkin>&) {}
// Returns a value-initialised matrix whatever set_matrix was given.
Matrix4x4 GUI::matrix() { return {}; }
void GUI::set_matrix(const Matrix4x4&) {}
void GUI::Box(const Rect&, const std::string&) {}
void GUI::Box(const Rect&, const std::string&, GUIStyleParam) {}
void GUI::Label(const Rect&, const std::string&) {}
void GUI::Label(const Rect&, const std::string&, GUIStyleParam) {}
bool GUI::Button(const Rect&, const std::string&) { return false; }
bool GUI::Button(const Rect&, const std::string&, GUIStyleParam) { return false; }
bool GUI::Button(const Rect&, const Ref<Texture>&) { return false; }
bool GUI::Button(const Rect&, const Ref<Texture>&, GUIStyleParam) { return false; }
// Hands back the caller's value, so code that assigns the result to its own flag keeps its state;
// a constant false would switch it off.
bool GUI::Toggle(const Rect&, bool value, const std::string&) { return value; }
bool GUI::Toggle(const Rect&, bool value, const std::string&, GUIStyleParam) { return value; }
void GUI::DrawTexture(const Rect&, const Ref<Texture>&) {}

void GUILayout::BeginArea(const Rect&) {}
void GUILayout::EndArea() {}
// Returns the position unchanged for the same reason: callers store it back each pass.
Vector2 GUILayout::BeginScrollView(Vector2 p, bool, bool, const std::vector<GUILayoutOption>&) { return p; }
void GUILayout::EndScrollView() {}
void GUILayout::BeginHorizontal(const std::vector<GUILayoutOption>&) {}
void GUILayout::EndHorizontal() {}
void GUILayout::FlexibleSpace() {}
void GUILayout::Label(const std::string&, const std::vector<GUILayoutOption>&) {}

void GUIUtility::ScaleAroundPivot(Vector2, Vector2) {}
// Both conversions return their input, so they remain inverses of each other and agree with
// ScaleAroundPivot having no effect.
Vector2 GUIUtility::GUIToScreenPoint(Vector2 p) { return p; }
Vector2 GUIUtility::ScreenToGUIPoint(Vector2 p) { return p; }
int GUIUtility::hotControl() { return 0; }

void GUIPassRunner::Install() {}
void GUIPassRunner::Reset() {}
void GUIPassRunner::RunFramePasses() {}
// The callables are not invoked, so their side effects do not happen either.
void GUIPassRunner::RunPass(EventType, Vector2, const std::vector<std::function<void()>>&) {}
// A reference is returned, so the list has to outlive the call; nothing adds to it, and it stays
// empty.
const render::DrawList& GUIPassRunner::RepaintList() {
    static render::DrawList list;
    return list;
}

}  // namespace engine
