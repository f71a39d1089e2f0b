#pragma once
// Simple resource objects: text assets and fonts.

#include <filesystem>
#include <string>

#include "platform/engine/Object.h"

namespace engine {

// The contents of a .txt resource.
class TextAsset : public Object {
public:
    explicit TextAsset(std::string text = {}) : text_(std::move(text)) {}
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// A .ttf resource: the engine only knows its file and family name; the GUI's
// text module renders it.
class Font : public Object {
public:
    Font(std::filesystem::path file, std::string family, int pixelSize = 0)
        : file_(std::move(file)), family_(std::move(family)), pixelSize_(pixelSize) {}
    const std::filesystem::path& filePath() const { return file_; }
    const std::string& family() const { return family_; }
    // The size the font was made for, in pixels per em; 0 when it has none
    // (a bare .ttf), so a style's own size or the default applies.
    int pixelSize() const { return pixelSize_; }

private:
    std::filesystem::path file_;
    std::string family_;
    int pixelSize_;
};

}  // namespace engine
