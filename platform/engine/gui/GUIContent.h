#pragma once
// What a control shows: a text, a picture, or both (the picture first).

#include <string>
#include <utility>

#include "platform/engine/Ref.h"
#include "platform/engine/Texture2D.h"

namespace engine {

struct GUIContent {
    std::string text;
    Ref<Texture> image;

    GUIContent() = default;
    GUIContent(std::string text_) : text(std::move(text_)) {}  // NOLINT: as C# converts
    GUIContent(const char* text_) : text(text_ ? text_ : "") {}  // NOLINT
    explicit GUIContent(Ref<Texture> image_) : image(std::move(image_)) {}
};

}  // namespace engine
