#pragma once
// GUILayout: controls placed by automatic layout inside areas, scroll views
// and horizontal groups.
//
// How it works: the Layout pass of a frame records what is asked for and
// computes the rectangles; the later passes of the same frame (pointer
// events, Repaint) must make the same calls in the same order and get those
// rectangles. Where a later pass asks for something the Layout pass did not
// see (the screen changed within the frame), the rest of that area is placed
// by a simple fallback (stacked at preferred sizes) until the next frame's
// Layout pass.
//
// Rules of the layout (Width and Height options fix a size in any of them):
//   - An area (BeginArea) is a fixed rectangle, relative to the enclosing
//     area or scroll view; its content is a vertical column clipped to it.
//   - A vertical column gives each child the column's width (a label: its
//     width without wrapping, and a word-wrapped one at most the column's
//     width) and stacks them; in an area, flexible spaces and scroll views
//     without a height option share the height left over.
//   - A horizontal group takes its parent's width; children get their widths
//     without wrapping; when they do not fit, word-wrapped labels shrink
//     (and grow in height); the width left over is shared by flexible spaces.
//   - A layout label uses the skin's label style; its height is the text's
//     height at its width (wrapped when the style wraps).
//   - A scroll view takes the width and height options, or else its parent's
//     width and the height left over (in a scroll view's content: its own
//     content's height). Its content is a vertical column as
//     wide as the view (less a vertical bar when one shows). A bar shows only
//     when the content is larger than the view in that direction, or when it
//     is forced. The scroll position is kept within 0 .. content - view.
//     A press inside the view that no control inside takes, followed by a
//     drag, scrolls the content with the pointer.

#include <concepts>
#include <string>
#include <vector>

#include "platform/engine/Exceptions.h"
#include "platform/engine/Math.h"

namespace engine {

// An End call without its Begin (or the wrong one).
class GUILayoutError : public Exception {
public:
    using Exception::Exception;
    const char* TypeName() const noexcept override { return "ArgumentException"; }
};

struct GUILayoutOption {
    enum class Kind { Width, Height } kind;
    float value;
};

class GUILayout {
public:
    static GUILayoutOption Width(float width) { return {GUILayoutOption::Kind::Width, width}; }
    static GUILayoutOption Height(float height) { return {GUILayoutOption::Kind::Height, height}; }

    static void BeginArea(const Rect& screenRect);
    // Throws GUILayoutError when the innermost open thing is not an area.
    static void EndArea();

    // Returns the new scroll position.
    template <class... O>
        requires(std::same_as<O, GUILayoutOption> && ...)
    static Vector2 BeginScrollView(Vector2 scrollPosition, O... options) {
        return BeginScrollView(scrollPosition, false, false, std::vector<GUILayoutOption>{options...});
    }
    template <class... O>
        requires(std::same_as<O, GUILayoutOption> && ...)
    static Vector2 BeginScrollView(Vector2 scrollPosition, bool alwaysShowHorizontal,
                                   bool alwaysShowVertical, O... options) {
        return BeginScrollView(scrollPosition, alwaysShowHorizontal, alwaysShowVertical,
                               std::vector<GUILayoutOption>{options...});
    }
    static Vector2 BeginScrollView(Vector2 scrollPosition, bool alwaysShowHorizontal,
                                   bool alwaysShowVertical, const std::vector<GUILayoutOption>& options);
    static void EndScrollView();  // GUILayoutError as EndArea

    template <class... O>
        requires(std::same_as<O, GUILayoutOption> && ...)
    static void BeginHorizontal(O... options) {
        BeginHorizontal(std::vector<GUILayoutOption>{options...});
    }
    static void BeginHorizontal(const std::vector<GUILayoutOption>& options);
    static void EndHorizontal();  // GUILayoutError as EndArea

    static void FlexibleSpace();

    template <class... O>
        requires(std::same_as<O, GUILayoutOption> && ...)
    static void Label(const std::string& text, O... options) {
        Label(text, std::vector<GUILayoutOption>{options...});
    }
    static void Label(const std::string& text, const std::vector<GUILayoutOption>& options);
};

}  // namespace engine
