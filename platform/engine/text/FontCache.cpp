/*
 * Keeps opened faces in a map keyed by path and pixel size. An entry is added only once its face
 * has been constructed.
 */
#include "platform/engine/text/FontCache.h"

namespace engine::text {

std::shared_ptr<FontFace> FontCache::Get(const std::string& path, int pixelSize) {
    const auto key = std::make_pair(path, pixelSize);
    auto found = faces_.find(key);
    if (found != faces_.end()) return found->second;
    auto face = std::make_shared<FontFace>(path, pixelSize);
    faces_.emplace(key, face);
    return face;
}

FontCache& FontCache::Shared() {
    static FontCache cache;
    return cache;
}

}  // namespace engine::text
