/*
 * Keeps the state of the running GUI pass, turns pointer events into presses and records draw
 * commands. CurrentPass and Keep each return one static object, which the other functions share.
 * BeginCall and EndCall must bracket each OnGUI call, since they reset the matrix, skin and
 * containers. A control's local rectangle is shifted by the innermost container's origin into
 * absolute coordinates; for drawing the matrix goes along with the command, and for hit tests the
 * pointer is taken back through it instead.
 */
#include "platform/engine/gui/GUIState.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/Debug.h"

namespace engine::guistate {

namespace {

render::Rect ToRender(const Rect& r) { return {r.x, r.y, r.width, r.height}; }

render::Color ToRender(const Color& c) { return {c.r, c.g, c.b, c.a}; }

std::optional<render::Rect> ClipOf(const Container& c) {
    if (!c.clip) return std::nullopt;
    return ToRender(*c.clip);
}

// Where a picture of `size` sits in `box` when fitted by `anchor`.
Rect Anchored(const Rect& box, Vector2 size, TextAnchor anchor) {
    int a = static_cast<int>(anchor);
    if (a < 0 || a > 8) a = 0;  // a value cast from outside the enumeration
    // Anchor values run row by row. For value 7, column is 1 and row is 2; a picture 40 wide in a
    // box 100 wide then starts 30 from the left, and its bottom edge meets the box's.
    const int column = a % 3, row = a / 3;
    const float x = box.x + (box.width - size.x) * 0.5f * static_cast<float>(column);
    const float y = box.y + (box.height - size.y) * 0.5f * static_cast<float>(row);
    return Rect(x, y, size.x, size.y);
}

}  // namespace

Pass& CurrentPass() {
    static Pass pass;
    return pass;
}

Kept& Keep() {
    static Kept kept;
    return kept;
}

void BeginCall(int callIndex) {
    Pass& p = CurrentPass();
    p.callIndex = callIndex;
    p.matrix = Matrix4x4::identity();
    p.skin = nullptr;
    // One container without a clip stands for the screen and stays at the bottom, so Inner always
    // has an element to return.
    p.containers.assign(1, Container{});
    p.opened.clear();
    p.nextControlId = 0;
    // `callIndex` must be 0 or more, as it indexes the vector. Growing the vector can move its
    // elements, so the pointer given to Begin must not be used once a later call has begun.
    auto& layouts = Keep().layouts;
    if (layouts.size() <= static_cast<std::size_t>(callIndex)) layouts.resize(static_cast<std::size_t>(callIndex) + 1);
    p.layout.Begin(p.type == EventType::Layout, &layouts[static_cast<std::size_t>(callIndex)]);
}

void EndCall(bool completed) {
    Pass& p = CurrentPass();
    // Only a call that returned normally is reported; one that threw is closed without this second
    // message.
    if (completed && !p.opened.empty())
        Debug::LogError("GUI Error: OnGUI left " + std::to_string(p.opened.size()) +
                        " area(s), scroll view(s) or group(s) open; they were closed");
    p.layout.End();
    p.opened.clear();
    p.containers.assign(1, Container{});
    p.matrix = Matrix4x4::identity();
    p.skin = nullptr;
    p.callIndex = -1;
}

bool Repainting() { return CurrentPass().type == EventType::Repaint; }

// The third control of call 2 gets 3000003. Ids start above 0 because a hotControl of 0 means that
// nothing holds the pointer. A held control is recognised in later passes only if it asks for its
// id at the same position in its call.
int NextControlId() {
    Pass& p = CurrentPass();
    // Ids stay distinct between the OnGUI calls of a pass.
    return (std::max(p.callIndex, 0) + 1) * 1000000 + ++p.nextControlId;
}

const Container& Inner() { return CurrentPass().containers.back(); }

void PushContainer(Vector2 origin, std::optional<Rect> clip) {
    CurrentPass().containers.push_back(Container{origin, clip});
}

void PopContainer() {
    auto& c = CurrentPass().containers;
    // The screen's container is never popped, even by an unmatched call.
    if (c.size() > 1) c.pop_back();
}

// Reads only the diagonal and the last column, so rotation or shear in the GUI matrix has no
// effect on drawing or hit tests.
render::Transform2D MatrixTransform() {
    const Matrix4x4& m = CurrentPass().matrix;
    return render::Transform2D{{m(0, 0), m(1, 1)}, {m(0, 3), m(1, 3)}};
}

Vector2 ScreenToAbsolute(Vector2 screen) {
    const auto t = MatrixTransform();
    if (t.scale.x == 0 || t.scale.y == 0) {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        return Vector2(nan, nan);  // a collapsed GUI is hit nowhere
    }
    // Undoes the matrix: with scale 2 and translation 10, screen x 50 becomes 20.
    return Vector2((screen.x - t.translation.x) / t.scale.x, (screen.y - t.translation.y) / t.scale.y);
}

Vector2 AbsoluteToScreen(Vector2 absolute) {
    const auto p = MatrixTransform().Apply(render::Vec2{absolute.x, absolute.y});
    return Vector2(p.x, p.y);
}

Rect ToAbsolute(const Rect& local) {
    const Vector2 o = Inner().origin;
    return Rect(local.x + o.x, local.y + o.y, local.width, local.height);
}

std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b) {
    if (!a) return b;
    const float x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
    const float x1 = std::min(a->xMax(), b.xMax()), y1 = std::min(a->yMax(), b.yMax());
    // Rectangles that do not meet give an empty clip of zero size, not nullopt, because nullopt
    // means unclipped and would show everything.
    return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

bool PointerOver(const Rect& local) {
    const Vector2 p = ScreenToAbsolute(CurrentPass().event.mousePosition);
    const Container& c = Inner();
    // The clip is already absolute, so it is tested against `p` directly, while `local` still has
    // to be shifted.
    if (c.clip && !c.clip->Contains(p)) return false;
    return ToAbsolute(local).Contains(p);
}

Press HandlePress(int id, const Rect& local) {
    Pass& pass = CurrentPass();
    int& hot = Keep().hotControl;
    Press press;
    press.over = PointerOver(local);
    // Switches on event.type, not on the pass's type: once a control has used the event, later
    // controls fall to the default case and cannot take the same press.
    switch (pass.event.type) {
        case EventType::MouseDown:
            if (press.over) {
                hot = id;
                pass.event.Use();
            }
            break;
        case EventType::MouseDrag:
            // The holder uses drags even when the pointer has left its rectangle.
            if (hot == id) pass.event.Use();
            break;
        case EventType::MouseUp:
            if (hot == id) {
                // Release frees the pointer wherever it happens, but completes the press only over
                // the control. `held` is computed after the switch and so is already false in this
                // event.
                hot = 0;
                pass.event.Use();
                press.completed = press.over;
            }
            break;
        default: break;
    }
    press.held = hot == id;
    return press;
}

void DrawBackground(const Rect& local, const GUIStyleState& state) {
    if (!Repainting() || !state.background) return;
    const unsigned name = state.background->GetNativeTextureID();
    if (name == 0) return;  // no GL context: nothing could show it
    Keep().repaint.AddQuad(render::QuadCommand::Textured(ToRender(ToAbsolute(local)), name),
                           ClipOf(Inner()), MatrixTransform());
}

void DrawText(const Rect& local, const std::string& text, const GUIStyle& style, const GUIStyleState& state) {
    if (!Repainting() || text.empty()) return;
    render::TextCommand command;
    command.rect = ToRender(ToAbsolute(local));
    command.text = text;
    command.fontFile = style.ResolvedFontFile();
    // Font and size are resolved while recording, so the command keeps the skin in force at this
    // call.
    command.pixelSize = style.ResolvedPixelSize();
    command.color = ToRender(state.textColor);
    command.anchor = static_cast<int>(style.alignment);
    command.wordWrap = style.wordWrap;
    command.contentOffset = render::Vec2{style.contentOffset.x, style.contentOffset.y};
    Keep().repaint.AddText(std::move(command), ClipOf(Inner()), MatrixTransform());
}

void DrawImage(const Rect& local, const Ref<Texture>& image, const GUIStyle& style) {
    if (!Repainting() || !image) return;
    const float w = static_cast<float>(image->width()), h = static_cast<float>(image->height());
    if (w <= 0 || h <= 0 || local.width <= 0 || local.height <= 0) return;
    // The smaller ratio keeps the picture's proportions and fits it inside: 200 by 100 in a 50 by
    // 50 box gives 0.25, so 50 by 25. The guard above keeps zero sizes out of the division.
    const float scale = std::min(local.width / w, local.height / h);
    Rect placed = Anchored(local, Vector2(w * scale, h * scale), style.alignment);
    placed.x += style.contentOffset.x;
    placed.y += style.contentOffset.y;
    // `placed` must still be local here, because DrawStretched adds the container's origin itself.
    DrawStretched(placed, image);
}

void DrawStretched(const Rect& local, const Ref<Texture>& image) {
    if (!Repainting() || !image) return;
    const unsigned name = image->GetNativeTextureID();
    if (name == 0) return;
    Keep().repaint.AddQuad(render::QuadCommand::Textured(ToRender(ToAbsolute(local)), name),
                           ClipOf(Inner()), MatrixTransform());
}

}  // namespace engine::guistate
