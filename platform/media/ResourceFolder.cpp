/*
 * Picks the folder for relative media paths and joins path pieces. The explicit folder sits behind
 * a mutex; the environment and the working directory are read anew on each call that gets past it.
 */
#include "platform/media/ResourceFolder.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace media {
namespace {

std::mutex& FolderMutex() {
    static std::mutex m;
    return m;
}

std::string& ExplicitFolder() {
    static std::string folder;
    return folder;
}

}  // namespace

void SetResourceFolder(const std::string& path) {
    std::lock_guard<std::mutex> lock(FolderMutex());
    ExplicitFolder() = path;
}

std::string ResourceFolder() {
    {
        std::lock_guard<std::mutex> lock(FolderMutex());
        if (!ExplicitFolder().empty()) return ExplicitFolder();
    }
    const char* fromEnvironment = std::getenv("ARV_RESOURCES");
    if (fromEnvironment != nullptr && fromEnvironment[0] != '\0') return fromEnvironment;
    // With an error_code, a failed lookup of the working directory does not throw and "." is
    // returned.
    std::error_code error;
    std::string current = std::filesystem::current_path(error).string();
    return error ? std::string(".") : current;
}

// "/media//" and "/a.mp4" give "/media/a.mp4". A folder of "/" keeps its single slash, and an
// empty folder returns the component unchanged.
std::string AppendPathComponent(const std::string& folder, const std::string& component) {
    if (folder.empty()) return component;
    std::string joined = folder;
    while (joined.size() > 1 && joined.back() == '/') joined.pop_back();
    size_t start = 0;
    while (start < component.size() && component[start] == '/') ++start;
    if (joined != "/") joined += '/';
    return joined + component.substr(start);
}

}  // namespace media
