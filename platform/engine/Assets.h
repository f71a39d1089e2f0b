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
    Font(std::filesystem::path file, std::string family)
        : file_(std::move(file)), family_(std::move(family)) {}
    const std::filesystem::path& filePath() const { return file_; }
    const std::string& family() const { return family_; }

private:
    std::filesystem::path file_;
    std::string family_;
};

}  // namespace engine
