#pragma once
// Engine-internal: the automatic layout behind GUILayout.
//
// The Layout pass records a tree per root (an area, or the screen for layout
// calls made outside any area) and places it; later passes of the frame
// replay the tree, taking one recorded entry per call. When a later pass
// asks for an entry the tree does not have, that group continues with the
// fallback placement (stacked at preferred sizes) for the rest of the pass.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/text/FontFace.h"

namespace engine::guilayout {

// What a label needs to be measured, captured when it is asked for.
// Measuring and wrapping a long text is the costly part of a layout, and the
// same labels come back every frame: measurements are shared through a small
// cache keyed by font, size, text and wrapping.
class TextMeasure {
public:
    TextMeasure() = default;
    static TextMeasure Of(const std::shared_ptr<text::FontFace>& face, const std::string& text, bool wordWrap);

    bool wordWrap() const { return wordWrap_; }
    float preferredWidth() const;  // widest line, unwrapped
    float HeightAt(float width) const;

private:
    struct Measured;
    std::shared_ptr<Measured> measured_;
    bool wordWrap_ = false;
};

struct Sizing {
    std::optional<float> width;
    std::optional<float> height;
};

struct Node {
    enum class Kind { Column, Horizontal, ScrollView, Label, FlexibleSpace };
    Kind kind = Kind::Column;
    bool screenRoot = false;        // the root of layout calls outside any area
    Sizing fixed;
    TextMeasure measure;            // Label
    bool alwaysHorizontal = false;  // ScrollView
    bool alwaysVertical = false;
    float verticalBar = 0;    // bar thicknesses, ScrollView
    float horizontalBar = 0;
    std::vector<std::unique_ptr<Node>> children;

    // Results. `rect` is in the coordinates of the enclosing container (an
    // area's or scroll view's content); a scroll view's children are in its
    // content's coordinates.
    Rect rect;
    Rect view;            // ScrollView: the visible part, container coordinates
    Vector2 contentSize;  // ScrollView
    bool showHorizontal = false;
    bool showVertical = false;
};

// Places a root column of `size` and everything in it.
void PlaceRoot(Node& root, Vector2 size);

struct CallLayout {
    std::vector<std::unique_ptr<Node>> roots;
};

// The geometry of one scroll view, as the GUI needs it.
struct ScrollGeometry {
    Rect rect;            // the whole view with its bars, container coordinates
    Rect view;            // the visible content part
    Vector2 contentSize;  // 0 where unknown (fallback)
    bool showHorizontal = false;
    bool showVertical = false;
    bool known = false;   // false in the fallback placement
};

class Layout {
public:
    // `recording` in the Layout pass; `cache` is this call's tree (kept
    // between passes by the caller).
    void Begin(bool recording, CallLayout* cache);
    // Places roots still open (a failed call) and forgets all open groups.
    void End();

    bool HasOpenRoot() const { return !frames_.empty(); }

    void BeginRoot(Vector2 size, bool implicitScreenRoot);
    void EndRoot();
    // Leaves: the rectangle in container coordinates (empty while recording).
    // `measure` is called only where the size is not known from the Layout pass.
    Rect Label(const std::function<TextMeasure()>& measure, const Sizing& fixed);
    Rect FlexibleSpace();
    void BeginHorizontal(const Sizing& fixed);
    void EndHorizontal();
    ScrollGeometry BeginScrollView(const Sizing& fixed, bool alwaysHorizontal, bool alwaysVertical,
                                   float verticalBar, float horizontalBar);
    void EndScrollView();

private:
    struct Frame {
        Node* node = nullptr;   // recorded node (recording or replay); null in fallback
        bool horizontal = false;
        bool isRoot = false;
        std::size_t next = 0;   // replay: index of the next child
        bool fallback = false;
        Rect rect;              // fallback: the group's box (container coordinates)
        std::optional<float> boundedHeight;
        float cursor = 0;       // fallback: offset of the next child along the group
        float extent = 0;       // fallback: largest size across the group
    };

    Node* Record(std::unique_ptr<Node> node);
    Node* Replay(Node::Kind kind);
    void StartFallback(Frame& frame);
    Rect FallbackLeaf(Vector2 size);
    float Available(const Frame& frame) const;
    void Advance(Frame& frame, const Rect& childRect);

    bool recording_ = false;
    CallLayout* cache_ = nullptr;
    std::size_t nextRoot_ = 0;
    std::vector<Frame> frames_;
};

}  // namespace engine::guilayout
