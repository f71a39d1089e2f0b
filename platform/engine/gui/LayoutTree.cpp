/*
 * Measures and places automatic layout, with a stack of open groups tracking where the next call
 * lands. While recording, leaf and group calls append nodes to the innermost group, and closing
 * the root places the whole tree from the top down. On replay the same calls must come in the same
 * order, each taking the next node's stored rectangle. A call that does not match switches its
 * group to fallback, where rectangles are computed at once from a running cursor. Widths are
 * settled before heights throughout, because the height of wrapped text depends on its width.
 */
#include "platform/engine/gui/LayoutTree.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "platform/engine/text/TextLayout.h"

namespace engine::guilayout {

namespace {

constexpr float kSlack = 0.01f;  // sizes this close count as fitting

// A scroll view without a fixed width asks for nothing here. In a row it lives on its share of the
// leftover width, in a column it gets the full width.
float PreferredWidth(const Node& n) {
    if (n.fixed.width) return *n.fixed.width;
    switch (n.kind) {
        case Node::Kind::Label: return n.measure.preferredWidth();
        case Node::Kind::Horizontal: {
            float sum = 0;
            for (const auto& c : n.children) sum += PreferredWidth(*c);
            return sum;
        }
        case Node::Kind::Column: {
            float widest = 0;
            for (const auto& c : n.children) widest = std::max(widest, PreferredWidth(*c));
            return widest;
        }
        case Node::Kind::ScrollView:
        case Node::Kind::FlexibleSpace: return 0;
    }
    return 0;
}

// The gap between this and PreferredWidth is what a child can give up in a tight row. A wrapping
// label can give up everything, an unwrapped label or a fixed width nothing, and a nested row as
// much as its own children can.
float MinWidth(const Node& n) {
    if (n.fixed.width) return *n.fixed.width;
    switch (n.kind) {
        case Node::Kind::Label: return n.measure.wordWrap() ? 0 : n.measure.preferredWidth();
        case Node::Kind::Horizontal: {
            float sum = 0;
            for (const auto& c : n.children) sum += MinWidth(*c);
            return sum;
        }
        default: return 0;
    }
}

bool StretchesWidth(const Node& n) {
    if (n.kind == Node::Kind::FlexibleSpace) return true;
    if (n.kind == Node::Kind::Label) return false;
    return !n.fixed.width;
}

// Widths of a horizontal group's children when the group is `width` wide:
// preferred widths, shrunk towards the minimum when they do not fit, the
// width left over shared by the children that stretch.
std::vector<float> RowWidths(const Node& row, float width) {
    std::vector<float> widths;
    float sum = 0;
    float shrinkable = 0;
    int stretchers = 0;
    for (const auto& c : row.children) {
        widths.push_back(PreferredWidth(*c));
        sum += widths.back();
        shrinkable += widths.back() - MinWidth(*c);
        if (StretchesWidth(*c)) ++stretchers;
    }
    if (sum > width && shrinkable > 0) {
        // Each child gives up the same fraction of what it can spare. Wrapping labels of 60 and 40
        // beside a fixed 50 in a row of 100 give sum 150, shrinkable 100 and factor 0.5, so 30, 20
        // and 50. The cap at 1 stops at the minimum widths, and a row that still does not fit runs
        // past its edge.
        const float factor = std::min(1.0f, (sum - width) / shrinkable);
        for (std::size_t i = 0; i < widths.size(); ++i)
            widths[i] -= (widths[i] - MinWidth(*row.children[i])) * factor;
    } else if (sum < width && stretchers > 0) {
        // The share is added to the preferred width, so stretching children need not end up
        // equally wide. A label of 40 and two flexible spaces in a row of 100 leave 30 for each
        // space.
        const float share = (width - sum) / static_cast<float>(stretchers);
        for (std::size_t i = 0; i < widths.size(); ++i)
            if (StretchesWidth(*row.children[i])) widths[i] += share;
    }
    return widths;
}

// An unwrapped label or a fixed width may exceed the column. PlaceScrollView relies on this to
// detect content wider than its view.
float WidthInColumn(const Node& c, float width) {
    if (c.fixed.width) return *c.fixed.width;
    if (c.kind == Node::Kind::Label)
        return c.measure.wordWrap() ? std::min(c.measure.preferredWidth(), width) : c.measure.preferredWidth();
    return width;
}

float HeightAt(const Node& n, float width);

float ColumnHeight(const std::vector<std::unique_ptr<Node>>& children, float width) {
    float sum = 0;
    for (const auto& c : children) sum += HeightAt(*c, WidthInColumn(*c, width));
    return sum;
}

// Rows are measured with the same RowWidths call that Place uses, so the measured height matches
// what gets placed. A scroll view without a fixed height counts as its whole content, with no room
// taken off for bars.
float HeightAt(const Node& n, float width) {
    if (n.fixed.height) return *n.fixed.height;
    switch (n.kind) {
        case Node::Kind::Label: return n.measure.HeightAt(width);
        case Node::Kind::FlexibleSpace: return 0;
        case Node::Kind::Horizontal: {
            const auto widths = RowWidths(n, width);
            float tallest = 0;
            for (std::size_t i = 0; i < widths.size(); ++i)
                tallest = std::max(tallest, HeightAt(*n.children[i], widths[i]));
            return tallest;
        }
        case Node::Kind::ScrollView:
        case Node::Kind::Column: return ColumnHeight(n.children, width);
    }
    return 0;
}

void Place(Node& n, const Rect& r);

// Stacks `children` from (x, y); with a bounded height, flexible spaces and
// scroll views without a height share what is left.
void PlaceColumn(std::vector<std::unique_ptr<Node>>& children, float x, float y, float width,
                 std::optional<float> height) {
    auto stretches = [&](const Node& c) {
        if (c.kind == Node::Kind::FlexibleSpace) return true;
        // Without a bounded height, as inside scroll content, there is nothing left over to share,
        // so a nested scroll view takes its content's height instead and a flexible space stays at
        // 0.
        return height.has_value() && c.kind == Node::Kind::ScrollView && !c.fixed.height;
    };
    std::vector<float> heights;
    float sum = 0;
    int stretchers = 0;
    for (const auto& c : children) {
        const bool s = stretches(*c);
        // Stretching children count as 0 first so that sum holds just the space already claimed.
        // In a column of 200 with a label of 50, a scroll view and a flexible space then get 75
        // each. If the others already fill the column, the stretching ones keep height 0.
        heights.push_back(s ? 0 : HeightAt(*c, WidthInColumn(*c, width)));
        sum += heights.back();
        if (s) ++stretchers;
    }
    if (height && stretchers > 0 && *height > sum) {
        const float share = (*height - sum) / static_cast<float>(stretchers);
        for (std::size_t i = 0; i < children.size(); ++i)
            if (stretches(*children[i])) heights[i] = share;
    }
    float cursor = y;
    for (std::size_t i = 0; i < children.size(); ++i) {
        Place(*children[i], Rect(x, cursor, WidthInColumn(*children[i], width), heights[i]));
        cursor += heights[i];
    }
}

void PlaceScrollView(Node& n, const Rect& r) {
    bool needH = n.alwaysHorizontal;
    bool needV = n.alwaysVertical;
    float contentW = 0, contentH = 0, viewW = 0, viewH = 0;
    // A bar takes room from the view, which can make the other bar necessary, so the decision
    // repeats until it settles. With a 100 by 100 view, bars of 10 and an unwrapped label 95 wide
    // and 150 tall, round one asks for the vertical bar, round two finds 95 wider than 90 and asks
    // for the horizontal one, and round three changes nothing.
    for (int round = 0; round < 3; ++round) {
        viewW = std::max(0.0f, r.width - (needV ? n.verticalBar : 0));
        viewH = std::max(0.0f, r.height - (needH ? n.horizontalBar : 0));
        contentH = ColumnHeight(n.children, viewW);
        contentW = viewW;
        for (const auto& c : n.children) contentW = std::max(contentW, WidthInColumn(*c, viewW));
        const bool h = n.alwaysHorizontal || contentW > viewW + kSlack;
        const bool v = n.alwaysVertical || contentH > viewH + kSlack;
        if (h == needH && v == needV) break;
        needH = h;
        needV = v;
    }
    // Children are placed from (0, 0) in content coordinates, so scrolling does not require
    // placing them again.
    PlaceColumn(n.children, 0, 0, viewW, std::nullopt);
    n.view = Rect(r.x, r.y, viewW, viewH);
    n.contentSize = Vector2(contentW, contentH);
    n.showHorizontal = needH;
    n.showVertical = needV;
}

void Place(Node& n, const Rect& r) {
    n.rect = r;
    switch (n.kind) {
        case Node::Kind::Horizontal: {
            const auto widths = RowWidths(n, r.width);
            float cursor = r.x;
            for (std::size_t i = 0; i < widths.size(); ++i) {
                Node& c = *n.children[i];
                // Children of a row align to its top at their own heights. Only a flexible space
                // takes the row's height; a scroll view here is as tall as its content unless its
                // height is fixed.
                const float h = c.kind == Node::Kind::FlexibleSpace ? r.height : HeightAt(c, widths[i]);
                Place(c, Rect(cursor, r.y, widths[i], h));
                cursor += widths[i];
            }
            break;
        }
        case Node::Kind::ScrollView: PlaceScrollView(n, r); break;
        case Node::Kind::Column: PlaceColumn(n.children, r.x, r.y, r.width, r.height); break;
        case Node::Kind::Label:
        case Node::Kind::FlexibleSpace: break;
    }
}

}  // namespace

// Shared by the TextMeasure copies made for the same key, so a height found through one is known
// to the others. It holds the face because HeightAt may measure long after Of returned.
struct TextMeasure::Measured {
    std::shared_ptr<text::FontFace> face;
    std::string text;
    bool wordWrap = false;
    float preferredWidth = 0;
    // A scroll view tries its content with and without its bar.
    std::vector<std::pair<float, float>> heightsByWidth;
};

TextMeasure TextMeasure::Of(const std::shared_ptr<text::FontFace>& face, const std::string& text, bool wordWrap) {
    using Key = std::tuple<std::string, int, std::string, bool>;
    static std::map<Key, std::shared_ptr<Measured>> cache;
    constexpr std::size_t kCacheLimit = 256;
    TextMeasure m;
    m.wordWrap_ = wordWrap;
    // Without a face the measure keeps its wrapping flag but reports width and height 0.
    if (!face) return m;
    Key key{face->Path(), face->PixelSize(), text, wordWrap};
    auto it = cache.find(key);
    // The key names the font by path and size only, so an entry made with a different face object
    // is measured again and replaced.
    if (it == cache.end() || it->second->face != face) {
        // Dropping everything at the limit keeps the cache bounded. Measures already handed out
        // stay valid because they share ownership of their entry.
        if (cache.size() >= kCacheLimit) cache.clear();
        auto measured = std::make_shared<Measured>();
        measured->face = face;
        measured->text = text;
        measured->wordWrap = wordWrap;
        measured->preferredWidth = text::MeasureString(*face, text);
        it = cache.insert_or_assign(std::move(key), std::move(measured)).first;
    }
    m.measured_ = it->second;
    return m;
}

float TextMeasure::preferredWidth() const { return measured_ ? measured_->preferredWidth : 0; }

float TextMeasure::HeightAt(float width) const {
    if (!measured_) return 0;
    // Exact comparison is enough, as repeated layouts of the same tree compute the same widths; a
    // near miss only costs another measurement. At most four widths are kept, the oldest going
    // first.
    for (const auto& [w, h] : measured_->heightsByWidth)
        if (w == width) return h;
    const float height = text::WrappedHeight(*measured_->face, measured_->text, width, measured_->wordWrap);
    auto& known = measured_->heightsByWidth;
    if (known.size() >= 4) known.erase(known.begin());
    known.emplace_back(width, height);
    return height;
}

void PlaceRoot(Node& root, Vector2 size) { Place(root, Rect(0, 0, size.x, size.y)); }

// --- Layout ------------------------------------------------------------------

void Layout::Begin(bool recording, CallLayout* cache) {
    recording_ = recording;
    cache_ = cache;
    // Replay passes read the roots that the recording pass left, so the same cache must be passed
    // again and must outlive the passes using it.
    if (recording_) cache_->roots.clear();
    nextRoot_ = 0;
    frames_.clear();
}

void Layout::End() {
    while (!frames_.empty()) {
        if (frames_.back().isRoot)
            EndRoot();
        else
            frames_.pop_back();
    }
}

void Layout::BeginRoot(Vector2 size, bool implicitScreenRoot) {
    Frame frame;
    frame.isRoot = true;
    frame.rect = Rect(0, 0, size.x, size.y);
    frame.boundedHeight = size.y;
    if (recording_) {
        auto root = std::make_unique<Node>();
        root->screenRoot = implicitScreenRoot;
        root->rect = frame.rect;
        frame.node = root.get();
        cache_->roots.push_back(std::move(root));
    } else {
        Node* root = nullptr;
        if (nextRoot_ < cache_->roots.size() && cache_->roots[nextRoot_]->screenRoot == implicitScreenRoot)
            root = cache_->roots[nextRoot_].get();
        // The index moves on even when the root did not match, so later roots still line up with
        // their recorded positions.
        ++nextRoot_;
        // An area that changed size since the Layout pass is placed again.
        if (root && (root->rect.width != size.x || root->rect.height != size.y)) PlaceRoot(*root, size);
        frame.node = root;
        frame.fallback = root == nullptr;
    }
    frames_.push_back(frame);
}

// Groups left open inside the root are dropped first, so a missing end call cannot leak into the
// next root. Nothing has a position until PlaceRoot runs here.
void Layout::EndRoot() {
    while (!frames_.empty() && !frames_.back().isRoot) frames_.pop_back();
    if (frames_.empty()) return;
    Frame root = frames_.back();
    frames_.pop_back();
    if (recording_ && root.node) PlaceRoot(*root.node, Vector2(root.rect.width, root.rect.height));
}

// Needs an open group that is recording. The returned pointer stays valid when the children vector
// grows, because the node itself is owned through a unique_ptr and does not move.
Node* Layout::Record(std::unique_ptr<Node> node) {
    Node* raw = node.get();
    frames_.back().node->children.push_back(std::move(node));
    return raw;
}

Node* Layout::Replay(Node::Kind kind) {
    Frame& f = frames_.back();
    if (!f.fallback && f.node && f.next < f.node->children.size() && f.node->children[f.next]->kind == kind) {
        Node* n = f.node->children[f.next++].get();
        // The cursor is kept up to date during replay too, so a later mismatch continues below or
        // beside the last matched entry. If a column recorded a label 20 tall and then a space,
        // but replay asks for two labels, the second starts at offset 20.
        Advance(f, n->rect);
        return n;
    }
    StartFallback(f);
    return nullptr;
}

// Fallback lasts until the frame is popped: later calls in this group are not matched again, even
// if their kinds would fit. The parent group keeps replaying if it was doing so.
void Layout::StartFallback(Frame& frame) {
    frame.fallback = true;
    frame.node = nullptr;
}

void Layout::Advance(Frame& frame, const Rect& childRect) {
    if (frame.horizontal) {
        // Offsets are relative to the group's box and taken from the child's far edge. A row also
        // tracks its tallest child, which EndHorizontal needs as the row's height.
        frame.cursor = childRect.xMax() - frame.rect.x;
        frame.extent = std::max(frame.extent, childRect.height);
    } else {
        frame.cursor = childRect.yMax() - frame.rect.y;
    }
}

float Layout::Available(const Frame& frame) const {
    return frame.horizontal ? std::max(0.0f, frame.rect.width - frame.cursor) : frame.rect.width;
}

Rect Layout::FallbackLeaf(Vector2 size) {
    Frame& f = frames_.back();
    const Rect r = f.horizontal ? Rect(f.rect.x + f.cursor, f.rect.y, size.x, size.y)
                                : Rect(f.rect.x, f.rect.y + f.cursor, size.x, size.y);
    Advance(f, r);
    return r;
}

Rect Layout::Label(const std::function<TextMeasure()>& measureText, const Sizing& fixed) {
    if (recording_) {
        auto n = std::make_unique<Node>();
        n->kind = Node::Kind::Label;
        n->measure = measureText();
        n->fixed = fixed;
        Record(std::move(n));
        return {};
    }
    // A match skips measureText altogether, so the text is measured only while recording or in
    // fallback.
    if (Node* n = Replay(Node::Kind::Label)) return n->rect;
    const TextMeasure measure = measureText();
    const Frame& f = frames_.back();
    const float w = fixed.width ? *fixed.width
                    : measure.wordWrap() ? std::min(measure.preferredWidth(), Available(f))
                                         : measure.preferredWidth();
    const float h = fixed.height ? *fixed.height : measure.HeightAt(w);
    return FallbackLeaf(Vector2(w, h));
}

Rect Layout::FlexibleSpace() {
    if (recording_) {
        auto n = std::make_unique<Node>();
        n->kind = Node::Kind::FlexibleSpace;
        Record(std::move(n));
        return {};
    }
    if (Node* n = Replay(Node::Kind::FlexibleSpace)) return n->rect;
    return FallbackLeaf(Vector2(0, 0));
}

void Layout::BeginHorizontal(const Sizing& fixed) {
    Frame frame;
    frame.horizontal = true;
    if (recording_) {
        auto n = std::make_unique<Node>();
        n->kind = Node::Kind::Horizontal;
        n->fixed = fixed;
        frame.node = Record(std::move(n));
    } else if (Node* n = Replay(Node::Kind::Horizontal)) {
        frame.node = n;
        frame.rect = n->rect;
    } else {
        const Frame& p = frames_.back();
        const float w = fixed.width ? *fixed.width : Available(p);
        frame.fallback = true;
        // The height starts at 0 because the children are not known yet; EndHorizontal fills it in
        // from the extent.
        frame.rect = p.horizontal ? Rect(p.rect.x + p.cursor, p.rect.y, w, 0)
                                  : Rect(p.rect.x, p.rect.y + p.cursor, w, 0);
    }
    frames_.push_back(frame);
}

void Layout::EndHorizontal() {
    if (frames_.size() < 2) return;
    const Frame group = frames_.back();
    frames_.pop_back();
    // A replayed row already moved its parent's cursor in Replay, so only a row opened in fallback
    // moves it here, by its tallest child.
    if (recording_ || !group.fallback || !frames_.back().fallback) return;
    Rect r = group.rect;
    r.height = group.extent;
    Advance(frames_.back(), r);
}

ScrollGeometry Layout::BeginScrollView(const Sizing& fixed, bool alwaysHorizontal, bool alwaysVertical,
                                       float verticalBar, float horizontalBar) {
    Frame frame;
    ScrollGeometry g;
    if (recording_) {
        auto n = std::make_unique<Node>();
        n->kind = Node::Kind::ScrollView;
        n->fixed = fixed;
        n->alwaysHorizontal = alwaysHorizontal;
        n->alwaysVertical = alwaysVertical;
        n->verticalBar = verticalBar;
        n->horizontalBar = horizontalBar;
        frame.node = Record(std::move(n));
    } else if (Node* n = Replay(Node::Kind::ScrollView)) {
        frame.node = n;
        // The box starts at (0, 0) because children use content coordinates; fallback inside a
        // replayed view continues from there.
        frame.rect = Rect(0, 0, n->view.width, n->contentSize.y);
        g = ScrollGeometry{n->rect, n->view, n->contentSize, n->showHorizontal, n->showVertical, true};
    } else {
        const Frame& p = frames_.back();
        float h = 0;
        if (fixed.height)
            h = *fixed.height;
        else if (!p.horizontal && p.boundedHeight)
            h = std::max(0.0f, *p.boundedHeight - p.cursor);
        const float w = fixed.width ? *fixed.width : Available(p);
        const Rect r = FallbackLeaf(Vector2(w, h));
        frame.fallback = true;
        frame.rect = Rect(0, 0, w, 0);
        g.rect = r;
        g.view = r;
    }
    frames_.push_back(frame);
    return g;
}

void Layout::EndScrollView() {
    if (frames_.size() < 2) return;
    // The parent's cursor already moved when the view was opened, by Replay or FallbackLeaf, so
    // closing it only pops the frame.
    frames_.pop_back();
}

}  // namespace engine::guilayout
