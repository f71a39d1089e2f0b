/*
 * Works out which font file and pixel size a style's text uses and measures content with them. The
 * two Resolved methods try the style, then the current skin, then a default, and the Calc methods
 * ask the shared FontCache for that face. Results therefore depend on the skin set at the time of
 * the call.
 */
#include "platform/engine/gui/GUIStyle.h"

#include "platform/engine/gui/GUI.h"
#include "platform/engine/render/DrawList.h"
#include "platform/engine/text/DefaultFont.h"
#include "platform/engine/text/FontCache.h"
#include "platform/engine/text/TextLayout.h"

namespace engine {

std::string GUIStyle::ResolvedFontFile() const {
    if (font) return font->filePath().string();
    const Ref<GUISkin> skin = GUI::skin();
    if (skin && skin->font) return skin->font->filePath().string();
    return text::DefaultFontPath();
}

int GUIStyle::ResolvedPixelSize() const {
    if (fontSize > 0) return fontSize;
    // A font made for a size brings it, like the face itself: the style's,
    // else the current skin's.
    Ref<Font> chosen = font;
    // The skin's font is consulted only when the style has none. A style font without a size of
    // its own goes straight to the default size.
    if (!chosen) {
        const Ref<GUISkin> skin = GUI::skin();
        if (skin) chosen = skin->font;
    }
    if (chosen && chosen->pixelSize() > 0) return chosen->pixelSize();
    return render::kDefaultPixelSize;
}

Vector2 GUIStyle::CalcSize(const GUIContent& content) const {
    // An image counts only when there is no text.
    if (content.text.empty() && content.image)
        return Vector2(static_cast<float>(content.image->width()), static_cast<float>(content.image->height()));
    auto face = text::FontCache::Shared().Get(ResolvedFontFile(), ResolvedPixelSize());
    const auto size = text::MeasureText(*face, content.text);
    return Vector2(size.width, size.height);
}

float GUIStyle::CalcHeight(const GUIContent& content, float width) const {
    // `width` plays no part for an image.
    if (content.text.empty() && content.image) return static_cast<float>(content.image->height());
    auto face = text::FontCache::Shared().Get(ResolvedFontFile(), ResolvedPixelSize());
    return text::WrappedHeight(*face, content.text, width, wordWrap);
}

}  // namespace engine
