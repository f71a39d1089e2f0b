#pragma once
// GUISkin: the styles that GUI calls without a style argument use, and the
// skin's font (the font of every style of this skin that names none).
//
// A skin is an engine object. Resources loads it from a ".guiskin" file in
// the resource folder (GUIPassRunner::Install registers the loader), a JSON
// object whose keys are all optional:
//
//   {
//     "font": "Fonts/DejaVuSans",            resource path of a Font
//     "box":    { <style> },  "label": { <style> },  "button": { <style> },
//     "toggle": { <style> },  "scrollView": { <style> },
//     "verticalScrollbar": { <style> },   "verticalScrollbarThumb": { <style> },
//     "horizontalScrollbar": { <style> }, "horizontalScrollbarThumb": { <style> }
//   }
//
//   <style>, every key optional:
//   {
//     "normal": { "background": "Textures/Button", "textColor": [1, 1, 1, 1] },
//     "active": { ... },  "onNormal": { ... },
//     "font": "Fonts/DejaVuSans-Bold",  "fontSize": 24,
//     "alignment": "MiddleCenter",      (a TextAnchor name, or its number 0-8)
//     "contentOffset": [8, 0],  "wordWrap": true,
//     "fixedWidth": 0,  "fixedHeight": 0
//   }
//
// A style named in the file starts from the new-style defaults (GUIStyle.h)
// and takes the keys given; a style the file does not name is a copy of the
// built-in skin's. Colours are RGBA in 0..1 (alpha may be left out: 1).
// Backgrounds are Texture2D resources and fonts Font resources, by resource
// path; a path that loads nothing of that type leaves none, with a warning
// line. An unknown key, a value of the wrong type or malformed JSON refuses
// the whole file (Resources logs the reason, naming the file, and gives none).

#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/Assets.h"
#include "platform/engine/Object.h"
#include "platform/engine/gui/GUIStyle.h"

namespace engine {

class GUISkin : public Object {
public:
    // Every style a new style (GUIStyle()), font none.
    GUISkin();

    Ref<Font> font;

    GUIStyle& box() { return *box_; }
    GUIStyle& label() { return *label_; }
    GUIStyle& button() { return *button_; }
    GUIStyle& toggle() { return *toggle_; }
    GUIStyle& scrollView() { return *scrollView_; }
    GUIStyle& verticalScrollbar() { return *verticalScrollbar_; }
    GUIStyle& verticalScrollbarThumb() { return *verticalScrollbarThumb_; }
    GUIStyle& horizontalScrollbar() { return *horizontalScrollbar_; }
    GUIStyle& horizontalScrollbarThumb() { return *horizontalScrollbarThumb_; }

    // The built-in skin: light text on translucent dark boxes and buttons,
    // word-wrapped labels, thin grey scroll bars. Made on first use and made
    // again after an engine reset destroyed it.
    static Ref<GUISkin> BuiltIn();

    // A skin from the file format above; `origin` names the source in error
    // messages. Throws std::runtime_error for a refused file.
    static std::shared_ptr<GUISkin> FromJson(const std::string& json, const std::string& origin);
    static std::shared_ptr<GUISkin> FromFile(const std::filesystem::path& file);
    // Registers ".guiskin" with Resources.
    static void RegisterLoader();

private:
    std::shared_ptr<GUIStyle> box_, label_, button_, toggle_, scrollView_;
    std::shared_ptr<GUIStyle> verticalScrollbar_, verticalScrollbarThumb_;
    std::shared_ptr<GUIStyle> horizontalScrollbar_, horizontalScrollbarThumb_;
    friend class GUISkinReader;
};

}  // namespace engine
