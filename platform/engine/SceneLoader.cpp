#include "platform/engine/SceneLoader.h"

namespace engine {

void SceneLoader::LoadFile(const std::filesystem::path& file) {
    throw SceneError(file.filename().string() + ": scene loading is not available yet");
}

void SceneLoader::LoadText(const std::string& /*json*/, const std::string& sourceName) {
    throw SceneError(sourceName + ": scene loading is not available yet");
}

}  // namespace engine
