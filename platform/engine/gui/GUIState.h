#pragma once
// Engine-internal: the state of the running GUI pass and what survives from
// one pass to the next (the control holding the pointer, the layout of the
// last Layout pass, the last Repaint's draw list).

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/gui/GUIEvent.h"
#include "platform/engine/gui/GUISkin.h"
#include "platform/engine/gui/GUIStyle.h"
#include "platform/engine/gui/LayoutTree.h"
#include "platform/engine/render/DrawList.h"

namespace engine::guistate {

// An area or scroll view: where its content's (0, 0) lies and what it clips
// to, both in GUI coordinates before the matrix. The screen has no clip.
struct Container {
    Vector2 origin;
    std::optional<Rect> clip;
};

enum class OpenKind { Area, ScrollView, Horizontal };

struct Opened {
    OpenKind kind;
    // Scroll views: what EndScrollView needs.
    int id = 0;
    guilayout::ScrollGeometry geometry;
    Vector2 position;
};

struct Pass {
    GUIEvent event;
    EventType type = EventType::Layout;  // as the pass began (event.type may become Used)
    int callIndex = -1;                  // -1: no OnGUI call is running
    Matrix4x4 matrix;
    Ref<GUISkin> skin;
    std::vector<Container> containers{Container{}};
    std::vector<Opened> opened;
    int nextControlId = 0;
    guilayout::Layout layout;
};

struct Kept {
    int hotControl = 0;
    render::DrawList repaint;
    std::vector<guilayout::CallLayout> layouts;  // by call index within a pass
    Vector2 lastInputPointer;  // where the last pointer event (down, drag, up) was
};

Pass& CurrentPass();
Kept& Keep();

// Starts one OnGUI call within the pass: identity matrix, built-in skin,
// nothing open.
void BeginCall(int callIndex);
// Closes whatever the call left open; `completed` is false when it threw.
void EndCall(bool completed);

bool Repainting();
int NextControlId();
const Container& Inner();
void PushContainer(Vector2 origin, std::optional<Rect> clip);
void PopContainer();

// The scale and translation of the GUI matrix.
render::Transform2D MatrixTransform();
// A screen point (top-left origin) in GUI coordinates before the matrix.
Vector2 ScreenToAbsolute(Vector2 screen);
Vector2 AbsoluteToScreen(Vector2 absolute);
Rect ToAbsolute(const Rect& local);
std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b);

// True when the pointer is over `local` (a rectangle of the innermost
// container) and inside its clip.
bool PointerOver(const Rect& local);

// What a pressable control sees in this event.
struct Press {
    bool held = false;       // it holds the pointer
    bool over = false;       // the pointer is over it
    bool completed = false;  // a press on it was completed in this event
};
Press HandlePress(int id, const Rect& local);

// Recording, in the Repaint pass only.
void DrawBackground(const Rect& local, const GUIStyleState& state);
void DrawText(const Rect& local, const std::string& text, const GUIStyle& style, const GUIStyleState& state);
void DrawImage(const Rect& local, const Ref<Texture>& image, const GUIStyle& style);
void DrawStretched(const Rect& local, const Ref<Texture>& image);

}  // namespace engine::guistate
