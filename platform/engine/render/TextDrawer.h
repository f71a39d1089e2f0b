#pragma once
// Draws text commands as glyph quads from one atlas per face.

#include "platform/engine/render/DrawList.h"
#include "platform/engine/render/QuadPipeline.h"
#include "platform/engine/text/GlyphAtlas.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace engine::render {

class TextDrawer {
public:
    // Draws `text` through `transform` with the pixel-to-clip matrix
    // `screen`. A font that cannot be opened draws nothing and is reported
    // once on standard error; the frame goes on.
    void Draw(QuadPipeline& pipeline, const Mat4& screen, const TextCommand& text,
              const Transform2D& transform);

    // The atlas of a face, made on first use; null when the font cannot be
    // opened.
    text::GlyphAtlas* AtlasFor(const std::string& fontFile, int pixelSize);

private:
    std::map<std::pair<std::string, int>, std::unique_ptr<text::GlyphAtlas>> atlases_;
    std::set<std::pair<std::string, int>> failed_;
};

}  // namespace engine::render
