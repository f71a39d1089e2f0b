#pragma once
// Loading a scene file. The format is described in docs/scene-format.md.
//
// A file is checked as a whole before anything runs: bad JSON, an unknown
// key, type or field, a field that is not saved with the scene, a value of
// the wrong type, a duplicate id, a reference to an id that does not exist
// (or to an object without the wanted component), a missing resource. The
// first fault is reported as one SceneError whose message names the file
// and the field path, e.g.
//   "scene.json: objects[0].components[1].fields.autoPlay: expected a bool"
// and the engine is left as it was. On success the objects exist and await
// their Awake and Start in the next frame.

#include <filesystem>
#include <stdexcept>
#include <string>

namespace engine {

class SceneError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SceneLoader {
public:
    // How deep objects may nest: an entry of "objects" or "prefabs" is level
    // 1, its children level 2, and so on. Deeper files are refused with the
    // place of the first object past the limit.
    static constexpr int kMaxLevels = 1000;

    static void LoadFile(const std::filesystem::path& file);
    // `sourceName` stands for the file name in messages.
    static void LoadText(const std::string& json, const std::string& sourceName);
};

}  // namespace engine
