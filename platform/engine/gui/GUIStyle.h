#pragma once
// GUIStyle: how a control looks. A style is a plain object; code that shares
// one between several controls (or keeps a skin's) holds it through
// std::shared_ptr, as C# code holds a reference.
//
// A new style (GUIStyle()) has:
//   - no background in any state, text colour black (0, 0, 0, 1) in every
//     state;
//   - font none (the current skin's font is used, and where that is none
//     too, the built-in DejaVu Sans) at fontSize 0: the font's own size
//     when it was made for one (a .font resource), else 16 pixels per em;
//   - alignment UpperLeft, contentOffset (0, 0), no word wrap;
//   - fixedWidth and fixedHeight 0 (no fixed size).
//
// Which state a control draws: normal, except active while the pointer
// holds the control and is over it, and onNormal while a toggle is on
// (active wins while it is held). The state's background texture is
// stretched over the control's rectangle; its text colour colours the text.

#include <memory>
#include <string>

#include "platform/engine/Assets.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/gui/GUIContent.h"
#include "platform/engine/gui/TextAnchor.h"

namespace engine {

struct GUIStyleState {
    Ref<Texture2D> background;
    Color textColor = Color::black();
};

class GUIStyle {
public:
    GUIStyle() = default;

    std::string name;
    GUIStyleState normal;
    GUIStyleState active;
    GUIStyleState onNormal;
    Ref<Font> font;
    int fontSize = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    // Moves the content (text and picture) by this many pixels.
    Vector2 contentOffset;
    // Breaks text at spaces to fit the control's width.
    bool wordWrap = false;
    // Used by layout (and by scroll bars for their thickness) when above 0.
    float fixedWidth = 0;
    float fixedHeight = 0;

    // The size the content needs without wrapping: the text's widest line by
    // its lines' height, or the picture's pixel size when there is no text.
    Vector2 CalcSize(const GUIContent& content) const;
    // The height the content needs at `width` (wrapped when wordWrap is on).
    float CalcHeight(const GUIContent& content, float width) const;

    // The font file this style's text is drawn with (see the defaults) and
    // the pixel size.
    std::string ResolvedFontFile() const;
    int ResolvedPixelSize() const;
};

// The style argument of a GUI call: a style, or a shared handle on one. A
// none handle throws NullReferenceException at the call, as a null style does
// in C#.
class GUIStyleParam {
public:
    GUIStyleParam(const GUIStyle& style) : style_(&style) {}  // NOLINT: implicit by design
    GUIStyleParam(const std::shared_ptr<GUIStyle>& style)     // NOLINT
        : style_(style ? style.get() : throw NullReferenceException()) {}
    const GUIStyle& get() const { return *style_; }

private:
    const GUIStyle* style_;
};

}  // namespace engine
