#include "platform/engine/Resources.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <stdexcept>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/engine/Assets.h"
#include "platform/engine/Component.h"
#include "platform/engine/Debug.h"
#include "platform/engine/LocalFiles.h"
#include "platform/engine/ObjectStore.h"
#include "platform/engine/Texture2D.h"

namespace engine {

namespace {

// The cache holds handles, not ownership, so an object destroyed elsewhere leaves a dead entry
// behind for LoadFile to drop.
struct ResourceState {
    std::filesystem::path root;
    std::vector<std::pair<std::string, Resources::Loader>> loaders;  // extension order = lookup order
    std::map<std::string, Ref<Object>> cache;                        // by file path
};

std::shared_ptr<Object> LoadPng(const std::filesystem::path& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, file.c_str()) == 0) return nullptr;
    // Asks for four bytes per pixel whatever the file stores. It must be set before
    // PNG_IMAGE_SIZE, which depends on it: a 2 x 3 image then needs 24 bytes.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return nullptr;
    }
    auto texture = Texture2D::CreateWithPixels(static_cast<int>(image.width), static_cast<int>(image.height),
                                               std::move(pixels));
    // CreateWithPixels already handed the texture to the store; return the owner.
    return texture.weak().lock();
}

std::shared_ptr<Object> LoadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    std::ostringstream text;
    text << in.rdbuf();
    return std::make_shared<TextAsset>(text.str());
}

// Opens the face only to prove that it can be read and to get its family name; the Font itself is
// given the path. A plain .ttf passes a pixel size of 0.
std::shared_ptr<Object> LoadFont(const std::filesystem::path& file, int pixelSize) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return nullptr;
    FT_Face face = nullptr;
    std::string family;
    const bool ok = FT_New_Face(library, file.c_str(), 0, &face) == 0;
    if (ok && face->family_name != nullptr) family = face->family_name;
    // The face goes before the library it belongs to. Its family name has been copied by now,
    // since that text is freed with the face.
    if (face != nullptr) FT_Done_Face(face);
    FT_Done_FreeType(library);
    if (!ok) return nullptr;
    return std::make_shared<Font>(file, family, pixelSize);
}

std::shared_ptr<Object> LoadTtf(const std::filesystem::path& file) { return LoadFont(file, 0); }

bool IsSafePath(const std::string& path);

// A file of the resource folder as it may be read: its real path, and why it
// may not be read (empty when it may; "no such file" when it is missing).
struct CheckedResourceFile {
    std::filesystem::path real;
    std::string problem;
};
CheckedResourceFile CheckedFile(const std::filesystem::path& file);

// A sized font: a small JSON file { "file": "Face.ttf", "size": 40 } naming a
// face beside it and the pixel size the font is made for.
std::shared_ptr<Object> LoadSizedFont(const std::filesystem::path& file) {
    std::ifstream in(file);
    const auto json = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    if (!json.is_object() || !json.contains("file") || !json["file"].is_string() || !json.contains("size") ||
        !json["size"].is_number_integer())
        throw std::runtime_error("a sized font is { \"file\": \"<face>.ttf\", \"size\": <pixels> }");
    const std::string face = json["file"].get<std::string>();
    const int size = json["size"].get<int>();
    if (!IsSafePath(face)) throw std::runtime_error("the face \"" + face + "\" must lie beside the file");
    if (size < 1 || size > 512) throw std::runtime_error("the size must be 1 to 512 pixels");
    const auto [faceFile, problem] = CheckedFile(file.parent_path() / face);
    if (!problem.empty()) throw std::runtime_error("the face " + face + " " + problem);
    return LoadFont(faceFile, size);
}

ResourceState& Res() {
    static ResourceState state = [] {
        ResourceState s;
        s.loaders = {{".png", LoadPng}, {".txt", LoadText}, {".ttf", LoadTtf}, {".font", LoadSizedFont}};
        return s;
    }();
    return state;
}

// Resource paths stay inside the resource folder.
bool IsSafePath(const std::string& path) {
    if (path.empty()) return false;
    const std::filesystem::path p(path);
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    // Compares whole path parts: "a/../b" is refused, while "a..b" is an ordinary name.
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

// Links are followed only as far as they stay inside the resource folder,
// and only regular files are read: a FIFO or a device would block the read.
CheckedResourceFile CheckedFile(const std::filesystem::path& file) {
    const RealPath real = RealPathInside(Res().root, file);
    if (!real.error.empty()) return {{}, "cannot be resolved (" + real.error + ")"};
    if (!real.insideFolder) return {{}, "leaves the resource folder"};
    return {real.path, NotARegularFile(KindOfFile(real.path))};
}

bool IsMissing(const CheckedResourceFile& checked) { return checked.problem == NotARegularFile(FileKind::Missing); }

// The object loaded from the file before, which is not read again.
Ref<Object> Cached(const std::filesystem::path& file) {
    auto& cache = Res().cache;
    const auto it = cache.find(file.string());
    if (it == cache.end()) return {};
    if (it->second) return it->second;
    cache.erase(it);
    return {};
}

Ref<Object> LoadFile(const std::filesystem::path& file, const std::filesystem::path& real,
                     const Resources::Loader& loader) {
    const std::string key = file.string();
    std::shared_ptr<Object> object;
    try {
        object = loader(real);
    } catch (const std::exception& e) {
        Debug::LogError("Resources: cannot load " + key + ": " + e.what());
        return {};
    }
    if (!object) {
        Debug::LogWarning("Resources: cannot read " + key);
        return {};
    }
    object->set_name(file.stem().string());
    ObjectStore::Adopt(object);
    Ref<Object> ref{std::weak_ptr<Object>(object)};
    Res().cache[key] = ref;
    return ref;
}

}  // namespace

void Resources::SetRoot(std::filesystem::path folder) { Res().root = std::move(folder); }
const std::filesystem::path& Resources::root() { return Res().root; }

void Resources::RegisterLoader(const std::string& extension, Loader loader) {
    for (auto& [ext, existing] : Res().loaders)
        if (ext == extension) {
            // A replaced loader keeps its place in the lookup order; a new extension goes to the
            // end.
            existing = std::move(loader);
            return;
        }
    Res().loaders.emplace_back(extension, std::move(loader));
}

Ref<Object> Resources::Load(const std::string& path) {
    return LoadMatching(path, [](const Object&) { return true; });
}

Ref<Object> Resources::LoadMatching(const std::string& path, const std::function<bool(const Object&)>& accepts) {
    if (!IsSafePath(path)) {
        Debug::LogWarning("Resources: refused path \"" + path + "\" (must stay inside the resource folder)");
        return {};
    }
    const auto loaders = Res().loaders;  // a loader may register another
    for (const auto& [extension, loader] : loaders) {
        const std::filesystem::path file = Res().root / (path + extension);
        // One look first: most extensions tried have no file, and screens ask
        // for their fonts and pictures in every frame.
        if (KindOfFile(file) == FileKind::Missing) continue;
        Ref<Object> object = Cached(file);
        if (!object) {
            const CheckedResourceFile checked = CheckedFile(file);
            if (!checked.problem.empty()) {
                Debug::LogWarning("Resources: refused " + path + extension + ": it " + checked.problem);
                continue;
            }
            object = LoadFile(file, checked.real, loader);
        }
        if (object && accepts(*object.weak().lock())) return object;
    }
    return {};
}

std::string Resources::Refusal(const std::string& path) {
    if (!IsSafePath(path)) return "the path must stay inside the resource folder";
    for (const auto& [extension, loader] : Res().loaders) {
        const CheckedResourceFile checked = CheckedFile(Res().root / (path + extension));
        if (!checked.problem.empty() && !IsMissing(checked)) return path + extension + " " + checked.problem;
    }
    return "";
}

void Resources::UnloadAsset(const Ref<Object>& asset) {
    if (!asset) return;
    if (asset.As<GameObject>() || asset.As<Component>()) {
        Debug::LogError("Resources.UnloadAsset: scene objects cannot be unloaded; destroy them instead");
        return;
    }
    auto& cache = Res().cache;
    for (auto it = cache.begin(); it != cache.end(); ++it)
        if (it->second == asset) {
            // Done before the object is destroyed: dead handles all compare equal, so afterwards
            // the search could match another dead entry.
            cache.erase(it);
            break;
        }
    ObjectStore::DestroyNow(asset, false);
}

}  // namespace engine
