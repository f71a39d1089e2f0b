/*
 * Builds the skins that supply the GUI's default styles: the built-in one from one-pixel textures
 * in code, the others from JSON. FromFile reads the text and passes it to FromJson, which gives it
 * to a GUISkinReader; the reader starts from copies of the built-in styles and replaces the ones
 * the JSON names. A bad key or value throws and discards the half-read skin, while a texture or
 * font that does not load only logs a warning. The built-in skin is cached in a static inside
 * BuiltIn and shared by its callers.
 */
#include "platform/engine/gui/GUISkin.h"

#include <array>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "platform/engine/Debug.h"
#include "platform/engine/ObjectStore.h"
#include "platform/engine/Resources.h"

namespace engine {

namespace {

using Json = nlohmann::json;

std::shared_ptr<GUIStyle> NewStyle(const std::string& name) {
    auto style = std::make_shared<GUIStyle>();
    style->name = name;
    return style;
}

// One pixel is enough because a quad textured with it shows the same colour everywhere. Channels
// are scaled to bytes and rounded to nearest: 0.75 gives 191.25, plus 0.5 is 191.75, stored as
// 191. Inputs must lie in 0..1, since converting a float outside the byte's range is undefined.
Ref<Texture2D> Solid(float r, float g, float b, float a) {
    auto channel = [](float v) { return static_cast<std::uint8_t>(v * 255.0f + 0.5f); };
    auto texture = Texture2D::CreateWithPixels(1, 1, {channel(r), channel(g), channel(b), channel(a)});
    texture->set_name("BuiltInSkinTexture");
    return texture;
}

// The order is part of the format: Anchor casts an index in this table straight to TextAnchor, so
// "MiddleCenter" at index 4 becomes value 4. Reordering the names would silently change the
// alignment that files ask for.
const std::array<const char*, 9> kAnchorNames = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                 "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                 "LowerLeft",  "LowerCenter",  "LowerRight"};

}  // namespace

// Reads the skin file format documented in GUISkin.h.
class GUISkinReader {
public:
    explicit GUISkinReader(std::string origin) : origin_(std::move(origin)) {}

    // The skin stays local until every key has been read, so a caller gets either a complete skin
    // or an exception.
    std::shared_ptr<GUISkin> Read(const std::string& text) {
        Json root;
        try {
            root = Json::parse(text);
        } catch (const Json::parse_error& e) {
            // The parser's exception becomes the same runtime_error as other refusals, with the
            // origin added. Fail never returns, so the code below always sees a parsed root.
            Fail("", std::string("is not valid JSON: ") + e.what());
        }
        if (!root.is_object()) Fail("", "must be a JSON object");
        auto skin = CopyOfBuiltIn();
        // The table holds the addresses of the skin's own style pointers, so assigning through an
        // entry replaces that style in `skin`. Taking the private members' addresses relies on
        // GUISkin naming this class a friend.
        const std::map<std::string, std::shared_ptr<GUIStyle>*> styles = {
            {"box", &skin->box_},
            {"label", &skin->label_},
            {"button", &skin->button_},
            {"toggle", &skin->toggle_},
            {"scrollView", &skin->scrollView_},
            {"verticalScrollbar", &skin->verticalScrollbar_},
            {"verticalScrollbarThumb", &skin->verticalScrollbarThumb_},
            {"horizontalScrollbar", &skin->horizontalScrollbar_},
            {"horizontalScrollbarThumb", &skin->horizontalScrollbarThumb_},
        };
        for (const auto& [key, value] : root.items()) {
            if (key == "font") {
                skin->font = LoadFont(key, value);
            } else if (auto it = styles.find(key); it != styles.end()) {
                *it->second = ReadStyle(key, value);
            } else {
                // Refusing unknown keys makes a misspelt style name show up as an error instead of
                // leaving the built-in look unexplained.
                Fail(key, "is not a key of a skin");
            }
        }
        return skin;
    }

private:
    // An empty `where` marks a fault of the whole file. Otherwise the message quotes the dotted
    // key, as in: GUI skin a.guiskin: "box.fontSize" must be between 0 and 1024.
    [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
        throw std::runtime_error("GUI skin " + origin_ + (where.empty() ? "" : ": \"" + where + "\"") + " " + what);
    }

    // Assigns the styles themselves through the references, not the pointers, so later changes to
    // the new skin's styles do not reach the shared built-in. The skin's font is not copied and
    // stays empty unless the file names one.
    static std::shared_ptr<GUISkin> CopyOfBuiltIn() {
        auto skin = std::make_shared<GUISkin>();
        Ref<GUISkin> builtIn = GUISkin::BuiltIn();
        skin->box() = builtIn->box();
        skin->label() = builtIn->label();
        skin->button() = builtIn->button();
        skin->toggle() = builtIn->toggle();
        skin->scrollView() = builtIn->scrollView();
        skin->verticalScrollbar() = builtIn->verticalScrollbar();
        skin->verticalScrollbarThumb() = builtIn->verticalScrollbarThumb();
        skin->horizontalScrollbar() = builtIn->horizontalScrollbar();
        skin->horizontalScrollbarThumb() = builtIn->horizontalScrollbarThumb();
        return skin;
    }

    // Begins with a new style, not with the built-in one of that name. A file that gives "button"
    // only a fontSize therefore also loses the built-in button's background and centred alignment.
    std::shared_ptr<GUIStyle> ReadStyle(const std::string& name, const Json& value) const {
        if (!value.is_object()) Fail(name, "must be an object");
        auto style = NewStyle(name);
        for (const auto& [key, v] : value.items()) {
            const std::string where = name + "." + key;
            if (key == "normal") style->normal = ReadState(where, v);
            else if (key == "active") style->active = ReadState(where, v);
            else if (key == "onNormal") style->onNormal = ReadState(where, v);
            else if (key == "font") style->font = LoadFont(where, v);
            else if (key == "fontSize") style->fontSize = static_cast<int>(Number(where, v, 0, 1024));
            else if (key == "alignment") style->alignment = Anchor(where, v);
            else if (key == "contentOffset") style->contentOffset = Pair(where, v);
            else if (key == "wordWrap") style->wordWrap = Bool(where, v);
            else if (key == "fixedWidth") style->fixedWidth = Number(where, v, 0, 1e6);
            else if (key == "fixedHeight") style->fixedHeight = Number(where, v, 0, 1e6);
            else Fail(where, "is not a key of a style");
        }
        return style;
    }

    // Each state is built from scratch too: a key left out keeps GUIStyleState's default and takes
    // nothing from "normal".
    GUIStyleState ReadState(const std::string& where, const Json& value) const {
        if (!value.is_object()) Fail(where, "must be an object");
        GUIStyleState state;
        for (const auto& [key, v] : value.items()) {
            const std::string at = where + "." + key;
            if (key == "background") state.background = LoadTexture(at, v);
            else if (key == "textColor") state.textColor = ReadColor(at, v);
            else Fail(at, "is not a key of a style state");
        }
        return state;
    }

    float Number(const std::string& where, const Json& v, double min, double max) const {
        if (!v.is_number()) Fail(where, "must be a number");
        const double d = v.get<double>();
        // Both bounds are allowed. The negated form also refuses a NaN, for which each comparison
        // is false. The check is made on the double, before narrowing to float.
        if (!(d >= min && d <= max)) Fail(where, "must be between " + Format(min) + " and " + Format(max));
        return static_cast<float>(d);
    }

    bool Bool(const std::string& where, const Json& v) const {
        if (!v.is_boolean()) Fail(where, "must be true or false");
        return v.get<bool>();
    }

    Vector2 Pair(const std::string& where, const Json& v) const {
        if (!v.is_array() || v.size() != 2) Fail(where, "must be an array of two numbers");
        return Vector2(Number(where, v[0], -1e6, 1e6), Number(where, v[1], -1e6, 1e6));
    }

    Color ReadColor(const std::string& where, const Json& v) const {
        // The length must be checked before the elements are indexed. With three numbers alpha
        // becomes 1, so [1, 0.5, 0] is opaque orange.
        if (!v.is_array() || (v.size() != 3 && v.size() != 4))
            Fail(where, "must be an array of 3 or 4 numbers from 0 to 1");
        return Color(Number(where, v[0], 0, 1), Number(where, v[1], 0, 1), Number(where, v[2], 0, 1),
                     v.size() == 4 ? Number(where, v[3], 0, 1) : 1.0f);
    }

    // An integer out of range, an unknown name and a value of another type all fall through to the
    // Fail at the end. Names are case-sensitive, and 4.0 is refused because JSON reads it as a
    // floating-point number.
    TextAnchor Anchor(const std::string& where, const Json& v) const {
        if (v.is_number_integer()) {
            const auto n = v.get<long long>();
            if (n >= 0 && n <= 8) return static_cast<TextAnchor>(n);
        } else if (v.is_string()) {
            for (std::size_t i = 0; i < kAnchorNames.size(); ++i)
                if (v.get<std::string>() == kAnchorNames[i]) return static_cast<TextAnchor>(i);
        }
        Fail(where, "must be a TextAnchor name (UpperLeft .. LowerRight) or a number from 0 to 8");
    }

    std::string Path(const std::string& where, const Json& v) const {
        if (!v.is_string()) Fail(where, "must be a resource path");
        return v.get<std::string>();
    }

    // An empty result is allowed: DrawBackground skips a state that has no background.
    Ref<Texture2D> LoadTexture(const std::string& where, const Json& v) const {
        const std::string path = Path(where, v);
        auto texture = Resources::Load<Texture2D>(path);
        if (!texture) Debug::LogWarning("GUI skin " + origin_ + ": no texture \"" + path + "\" for " + where);
        return texture;
    }

    // With an empty result, text falls back to the next font that GUIStyle::ResolvedFontFile
    // tries.
    Ref<Font> LoadFont(const std::string& where, const Json& v) const {
        const std::string path = Path(where, v);
        auto font = Resources::Load<Font>(path);
        if (!font) Debug::LogWarning("GUI skin " + origin_ + ": no font \"" + path + "\" for " + where);
        return font;
    }

    // Stream output keeps limits short in messages: 1024 prints as "1024", where std::to_string
    // would give "1024.000000". A limit of 1e6 prints as "1e+06".
    static std::string Format(double d) {
        std::ostringstream out;
        out << d;
        return out.str();
    }

    std::string origin_;
};

// Every pointer gets a style here because the accessors in the header dereference them without a
// test.
GUISkin::GUISkin()
    : box_(NewStyle("box")), label_(NewStyle("label")), button_(NewStyle("button")),
      toggle_(NewStyle("toggle")), scrollView_(NewStyle("scrollView")),
      verticalScrollbar_(NewStyle("verticalScrollbar")),
      verticalScrollbarThumb_(NewStyle("verticalScrollbarThumb")),
      horizontalScrollbar_(NewStyle("horizontalScrollbar")),
      horizontalScrollbarThumb_(NewStyle("horizontalScrollbarThumb")) {}

// The static is set only at the end, so an exception while building leaves it empty and the next
// call starts again.
Ref<GUISkin> GUISkin::BuiltIn() {
    static Ref<GUISkin> builtIn;
    if (builtIn) return builtIn;
    auto skin = std::make_shared<GUISkin>();
    skin->set_name("BuiltInSkin");
    const Color light(0.9f, 0.9f, 0.9f, 1);
    const Ref<Texture2D> dark = Solid(0.1f, 0.1f, 0.1f, 0.75f);
    const Ref<Texture2D> pressed = Solid(0.3f, 0.3f, 0.3f, 0.85f);
    const Ref<Texture2D> on = Solid(0.2f, 0.35f, 0.6f, 0.85f);
    const Ref<Texture2D> track = Solid(0.5f, 0.5f, 0.5f, 0.3f);
    const Ref<Texture2D> thumb = Solid(0.75f, 0.75f, 0.75f, 0.8f);

    GUIStyle& box = skin->box();
    // The braces fill background first, then textColor.
    box.normal = {dark, light};
    box.alignment = TextAnchor::UpperCenter;
    GUIStyle& label = skin->label();
    label.normal.textColor = light;
    label.wordWrap = true;
    GUIStyle& button = skin->button();
    button.normal = {dark, light};
    button.active = {pressed, Color::white()};
    // Matches `normal`, so a button looks the same in its on state; the toggle below gets a blue
    // background there to show that it is on.
    button.onNormal = {dark, light};
    button.alignment = TextAnchor::MiddleCenter;
    GUIStyle& toggle = skin->toggle();
    toggle.normal = {dark, light};
    toggle.active = {pressed, Color::white()};
    toggle.onNormal = {on, Color::white()};
    toggle.alignment = TextAnchor::MiddleLeft;
    skin->verticalScrollbar().normal.background = track;
    skin->verticalScrollbar().fixedWidth = 8;
    skin->verticalScrollbarThumb().normal.background = thumb;
    skin->horizontalScrollbar().normal.background = track;
    skin->horizontalScrollbar().fixedHeight = 8;
    skin->horizontalScrollbarThumb().normal.background = thumb;
    builtIn = ObjectStore::Adopt(skin);
    return builtIn;
}

std::shared_ptr<GUISkin> GUISkin::FromJson(const std::string& json, const std::string& origin) {
    return GUISkinReader(origin).Read(json);
}

std::shared_ptr<GUISkin> GUISkin::FromFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("GUI skin " + file.string() + " cannot be read");
    std::ostringstream text;
    // An empty file leaves `text` empty, and the JSON parser then refuses it, so it does not
    // produce a default skin.
    text << in.rdbuf();
    return FromJson(text.str(), file.string());
}

void GUISkin::RegisterLoader() {
    // The return type is spelled out so that the skin pointer converts to the Object pointer a
    // loader returns. Exceptions from FromFile pass through to Resources.
    Resources::RegisterLoader(".guiskin", [](const std::filesystem::path& file) -> std::shared_ptr<Object> {
        return FromFile(file);
    });
}

}  // namespace engine
