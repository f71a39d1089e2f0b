#pragma once
// Resources: the app's packaged resources, loaded by path from one folder.
//
// A path is relative to the resource folder and has no extension
// ("Textures/Splash"); the file is found by trying the known extensions in
// order: .png (Texture2D), .txt (TextAsset), .ttf (Font), .font (a Font with
// its pixel size: { "file": "Face.ttf", "size": 40 }), then those added
// with RegisterLoader (e.g. the GUI's skins). Load<T> gives the first file
// whose object is a T, or none when none exists or none is a T. Absolute
// paths and paths with ".." are refused (none, with a warning line), and so
// is a file whose real path (links followed) leaves the resource folder or
// that is not a regular file (a FIFO, a device, a folder).
// A loaded object is cached; loading it again gives the same object until
// it is unloaded. UnloadAsset destroys it (handles compare equal to none);
// unloading none or twice is harmless. Scene objects are refused (error line).

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Object.h"

namespace engine {

class Resources {
public:
    using Loader = std::function<std::shared_ptr<Object>(const std::filesystem::path& file)>;

    static void SetRoot(std::filesystem::path folder);
    static const std::filesystem::path& root();
    // Adds an extension (with its dot, e.g. ".guiskin") tried after the built-in ones.
    static void RegisterLoader(const std::string& extension, Loader loader);

    static Ref<Object> Load(const std::string& path);
    template <class T>
    static Ref<T> Load(const std::string& path) {
        return LoadMatching(path, [](const Object& o) { return dynamic_cast<const T*>(&o) != nullptr; })
            .template As<T>();
    }
    static Ref<Object> LoadMatching(const std::string& path,
                                    const std::function<bool(const Object&)>& accepts);
    static void UnloadAsset(const Ref<Object>& asset);
    // Why Load refuses `path` ("Textures/Splash.png leaves the resource
    // folder"); empty when it refuses nothing (a missing file is not refused).
    static std::string Refusal(const std::string& path);
};

}  // namespace engine
