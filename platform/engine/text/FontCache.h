#pragma once
// Opens each font file at each pixel size once and hands out the same face
// on every later request.

#include "platform/engine/text/FontFace.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace engine::text {

class FontCache {
public:
    // The face of `path` at `pixelSize`, opened on first use. Throws as
    // FontFace does; a failed open is not remembered, so a font that appears
    // later can still be opened.
    std::shared_ptr<FontFace> Get(const std::string& path, int pixelSize);

    size_t Size() const { return faces_.size(); }
    void Clear() { faces_.clear(); }

    // The cache shared by the GUI (which measures) and the drawing (which
    // renders), so both see the same metrics. Main thread only.
    static FontCache& Shared();

private:
    std::map<std::pair<std::string, int>, std::shared_ptr<FontFace>> faces_;
};

}  // namespace engine::text
