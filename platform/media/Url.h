#pragma once
// URLs as the media layer needs them: a file URL for a local path, or a URL
// parsed from a string, which may be refused.

#include <optional>
#include <string>

namespace media {

class Url {
public:
    // A file URL for an absolute or relative path, taken as it is.
    static Url FileUrl(const std::string& path);

    // Parses a URL string (RFC 3986 characters only, well-formed "%" escapes,
    // not empty). Gives none for a string that is not a valid URL.
    static std::optional<Url> FromString(const std::string& text);

    bool IsFileUrl() const { return fileUrl_; }
    // The path of a file URL; empty for other URLs.
    const std::string& FilePath() const { return filePath_; }
    // The scheme before the first ":", lower case; empty when there is none.
    const std::string& Scheme() const { return scheme_; }
    // The URL as a string.
    const std::string& String() const { return text_; }

private:
    std::string text_;
    std::string scheme_;
    std::string filePath_;
    bool fileUrl_ = false;
};

}  // namespace media
