#include "platform/media/Url.h"

#include <cctype>
#include <string_view>

namespace media {
namespace {

bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

bool IsUrlCharacter(char c) {
    if (std::isalnum(static_cast<unsigned char>(c)) != 0) return true;
    constexpr std::string_view allowed = "-._~:/?#[]@!$&'()*+,;=%";
    return allowed.find(c) != std::string_view::npos;
}

bool HasOnlyUrlCharacters(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (!IsUrlCharacter(text[i])) return false;
        // A percent sign needs two more characters: "%4" at the end of the text is refused, "%41"
        // passes.
        if (text[i] == '%' && (i + 2 >= text.size() || !IsHex(text[i + 1]) || !IsHex(text[i + 2])))
            return false;
    }
    return true;
}

std::string SchemeOf(const std::string& text) {
    size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0) return {};
    if (std::isalpha(static_cast<unsigned char>(text[0])) == 0) return {};
    std::string scheme;
    for (size_t i = 0; i < colon; ++i) {
        char c = text[i];
        bool schemeChar = std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+' ||
                          c == '-' || c == '.';
        if (!schemeChar) return {};
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return scheme;
}

// The caller must pass a hex digit; 'B' gives 1 + 10 = 11.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    return std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
}

std::string PercentDecoded(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            // "%41" becomes 4 * 16 + 1 = 65, the letter A.
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

Url Url::FileUrl(const std::string& path) {
    Url url;
    url.fileUrl_ = true;
    url.scheme_ = "file";
    // The path is stored without the decoding that FromString does, so a percent sign in a file
    // name stays as it is.
    url.filePath_ = path;
    url.text_ = "file://" + path;
    return url;
}

std::optional<Url> Url::FromString(const std::string& text) {
    if (text.empty() || !HasOnlyUrlCharacters(text)) return std::nullopt;
    Url url;
    url.text_ = text;
    url.scheme_ = SchemeOf(text);
    if (url.scheme_ == "file") {
        constexpr std::string_view prefix = "file://";
        if (text.rfind(prefix, 0) == 0) {
            url.fileUrl_ = true;
            url.filePath_ = PercentDecoded(text.substr(prefix.size()));
        }
    }
    return url;
}

}  // namespace media
