/*
 * Places controls by automatic layout and keeps three things in step: the pass's layout, the
 * containers that hold origin and clip, and the list of opened kinds. Begin calls add to them and
 * End calls undo that, after TakeTop has refused any wrong nesting. Scroll views also handle
 * input: EndScrollView claims a press that the content left over, and BeginScrollView turns later
 * drags into a new position, which the caller must keep and pass in again.
 */
#include "platform/engine/gui/GUILayout.h"

#include <algorithm>

#include "platform/engine/Screen.h"
#include "platform/engine/gui/GUI.h"
#include "platform/engine/gui/GUIState.h"
#include "platform/engine/text/FontCache.h"

namespace engine {

using namespace guistate;

namespace {

Pass& Running() {
    Pass& p = CurrentPass();
    if (p.callIndex < 0) throw GUILayoutError("GUI layout calls work only inside OnGUI");
    return p;
}

// Layout calls outside any area are laid out in a screen-sized root.
Pass& RunningWithRoot() {
    // The root is opened by the first layout call that needs one. BeginArea uses Running instead,
    // because it opens a root of its own.
    Pass& p = Running();
    if (!p.layout.HasOpenRoot())
        p.layout.BeginRoot(Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())),
                           true);
    return p;
}

const char* NameOf(OpenKind kind) {
    switch (kind) {
        case OpenKind::Area: return "BeginArea";
        case OpenKind::ScrollView: return "BeginScrollView";
        case OpenKind::Horizontal: return "BeginHorizontal";
    }
    return "";
}

Opened TakeTop(OpenKind kind, const char* endName) {
    Pass& p = Running();
    // The check comes before the pop, so a wrong End leaves the list as it was. EndArea inside an
    // open group names BeginHorizontal as the innermost one.
    if (p.opened.empty() || p.opened.back().kind != kind)
        throw GUILayoutError(std::string(endName) + " without a matching " + NameOf(kind) +
                             (p.opened.empty() ? "" : std::string(" (the innermost open one is ") +
                                                          NameOf(p.opened.back().kind) + ")"));
    Opened top = p.opened.back();
    p.opened.pop_back();
    return top;
}

guilayout::Sizing SizingOf(const std::vector<GUILayoutOption>& options) {
    guilayout::Sizing s;
    for (const auto& o : options) {
        if (o.kind == GUILayoutOption::Kind::Width) s.width = std::max(0.0f, o.value);
        if (o.kind == GUILayoutOption::Kind::Height) s.height = std::max(0.0f, o.value);
    }
    return s;
}

float Thickness(const GUIStyle& bar, bool vertical) {
    const float fixed = vertical ? bar.fixedWidth : bar.fixedHeight;
    return std::max(0.0f, fixed);
}

// How far the content can move: 500 high in a view of 200 gives 300, and content smaller than the
// view gives 0. Clamp relies on this not being negative, since std::clamp needs ordered bounds.
Vector2 MaxScroll(const guilayout::ScrollGeometry& g) {
    return Vector2(std::max(0.0f, g.contentSize.x - g.view.width), std::max(0.0f, g.contentSize.y - g.view.height));
}

Vector2 Clamp(Vector2 p, Vector2 max) {
    return Vector2(std::clamp(p.x, 0.0f, max.x), std::clamp(p.y, 0.0f, max.y));
}

// The thumb's place along a bar of `length`, for a view of `view` over
// content of `content`, scrolled to `position`.
std::pair<float, float> Thumb(float length, float view, float content, float position) {
    // With length 100, view 100, content 400 and position 150, the size is 25, the travel 75 and
    // the range 300, so the offset is 37.5. Empty content gets a full-length thumb, which avoids
    // dividing by zero.
    if (content <= 0) return {0, length};
    const float size = std::min(length, length * view / content);
    const float travel = length - size;
    const float range = content - view;
    const float offset = range > 0 ? travel * std::clamp(position / range, 0.0f, 1.0f) : 0;
    return {offset, size};
}

void DrawBars(const Opened& o) {
    const auto& g = o.geometry;
    const Ref<GUISkin> skin = GUI::skin();
    if (g.showVertical) {
        const Rect bar(g.view.xMax(), g.view.y, Thickness(skin->verticalScrollbar(), true), g.view.height);
        const auto [offset, size] = Thumb(bar.height, g.view.height, g.contentSize.y, o.position.y);
        DrawBackground(bar, skin->verticalScrollbar().normal);
        DrawBackground(Rect(bar.x, bar.y + offset, bar.width, size), skin->verticalScrollbarThumb().normal);
    }
    if (g.showHorizontal) {
        const Rect bar(g.view.x, g.view.yMax(), g.view.width, Thickness(skin->horizontalScrollbar(), false));
        const auto [offset, size] = Thumb(bar.width, g.view.width, g.contentSize.x, o.position.x);
        DrawBackground(bar, skin->horizontalScrollbar().normal);
        DrawBackground(Rect(bar.x + offset, bar.y, size, bar.height), skin->horizontalScrollbarThumb().normal);
    }
}

}  // namespace

void GUILayout::BeginArea(const Rect& screenRect) {
    Pass& p = Running();
    const Rect absolute = ToAbsolute(screenRect);
    // Worked out before PushContainer, while the enclosing container is still the inner one.
    // Intersecting lets a nested area narrow the clip but not widen it.
    const auto clip = Intersect(Inner().clip, absolute);
    p.layout.BeginRoot(Vector2(screenRect.width, screenRect.height), false);
    PushContainer(Vector2(absolute.x, absolute.y), clip);
    p.opened.push_back(Opened{OpenKind::Area, 0, {}, {}});
}

void GUILayout::EndArea() {
    TakeTop(OpenKind::Area, "EndArea");
    CurrentPass().layout.EndRoot();
    PopContainer();
}

Vector2 GUILayout::BeginScrollView(Vector2 scrollPosition, bool alwaysShowHorizontal, bool alwaysShowVertical,
                                   const std::vector<GUILayoutOption>& options) {
    Pass& p = RunningWithRoot();
    const Ref<GUISkin> skin = GUI::skin();
    const auto g = p.layout.BeginScrollView(SizingOf(options), alwaysShowHorizontal, alwaysShowVertical,
                                            Thickness(skin->verticalScrollbar(), true),
                                            Thickness(skin->horizontalScrollbar(), false));
    const int id = NextControlId();
    Vector2 position = scrollPosition;
    if (g.known) {
        // Only the view that owns the press scrolls. The delta is in screen pixels, so it is
        // divided by the matrix scale: a drag of -10 in y at scale 2 raises position.y by 5. With
        // a zero scale the position stays put, yet the event is still used.
        if (p.event.type == EventType::MouseDrag && Keep().hotControl == id) {
            const auto scale = MatrixTransform().scale;
            if (scale.x != 0 && scale.y != 0)
                position = position - Vector2(p.event.delta.x / scale.x, p.event.delta.y / scale.y);
            p.event.Use();
        }
        position = Clamp(position, MaxScroll(g));
    } else if (p.type != EventType::Layout) {
        // Without known geometry there is no content size to clamp to, so only negative values are
        // cut; the Layout pass hands the position back untouched.
        position = Vector2(std::max(0.0f, position.x), std::max(0.0f, position.y));
    }
    DrawBackground(g.rect, skin->scrollView().normal);
    const Rect view = ToAbsolute(g.view);
    const auto clip = Intersect(Inner().clip, view);
    // A position.y of 30 puts the content's top 30 above the view's top, while the clip stays on
    // the view itself.
    PushContainer(Vector2(view.x - position.x, view.y - position.y), clip);
    p.opened.push_back(Opened{OpenKind::ScrollView, id, g, position});
    return position;
}

void GUILayout::EndScrollView() {
    const Opened o = TakeTop(OpenKind::ScrollView, "EndScrollView");
    Pass& p = CurrentPass();
    p.layout.EndScrollView();
    // Popped before the pointer test and the bars, because geometry.view is relative to the
    // enclosing container and the bars lie outside the view's clip.
    PopContainer();
    int& hot = Keep().hotControl;
    // A press in the view that no control inside took drags the content.
    if (p.event.type == EventType::MouseDown && PointerOver(o.geometry.view)) {
        // A nested view ends first, so it gets the press before the outer one, which then sees a
        // used event.
        hot = o.id;
        p.event.Use();
    } else if (p.event.type == EventType::MouseUp && hot == o.id) {
        hot = 0;
        p.event.Use();
    }
    if (o.geometry.known) DrawBars(o);
}

void GUILayout::BeginHorizontal(const std::vector<GUILayoutOption>& options) {
    Pass& p = RunningWithRoot();
    p.layout.BeginHorizontal(SizingOf(options));
    // No container is pushed, as a group changes neither origin nor clip; EndHorizontal therefore
    // has none to pop.
    p.opened.push_back(Opened{OpenKind::Horizontal, 0, {}, {}});
}

void GUILayout::EndHorizontal() {
    TakeTop(OpenKind::Horizontal, "EndHorizontal");
    CurrentPass().layout.EndHorizontal();
}

void GUILayout::FlexibleSpace() { RunningWithRoot().layout.FlexibleSpace(); }

void GUILayout::Label(const std::string& text, const std::vector<GUILayoutOption>& options) {
    Pass& p = RunningWithRoot();
    const GUIStyle& style = GUI::skin()->label();
    auto sizing = SizingOf(options);
    if (!sizing.width && style.fixedWidth > 0) sizing.width = style.fixedWidth;
    if (!sizing.height && style.fixedHeight > 0) sizing.height = style.fixedHeight;
    // Captures by reference, so it must not be kept beyond this call. The font is looked up only
    // when the layout calls it.
    auto measure = [&] {
        auto face = text::FontCache::Shared().Get(style.ResolvedFontFile(), style.ResolvedPixelSize());
        return guilayout::TextMeasure::Of(face, text, style.wordWrap);
    };
    const Rect r = p.layout.Label(measure, sizing);
    DrawBackground(r, style.normal);
    DrawText(r, text, style, style.normal);
}

}  // namespace engine
