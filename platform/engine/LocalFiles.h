#pragma once
// Checks on local files that outside input names (scene resources, videos,
// the runner's arguments): where a path really leads, and what it names.
// Both only look at the file system (stat), never open anything, so that a
// FIFO or a device cannot block them.

#include <filesystem>
#include <string>

namespace engine {

// Where a path really leads: every link and "." or ".." resolved, as far as
// the path exists (the rest as written). `insideFolder` holds when that lies
// inside the real path of the folder asked about (or is that folder).
// `error` is the reason when the path cannot be resolved at all (a loop of
// links, a NUL character); `path` and `insideFolder` mean nothing then.
struct RealPath {
    std::filesystem::path path;
    bool insideFolder = false;
    std::string error;
};
RealPath RealPathInside(const std::filesystem::path& folder, const std::filesystem::path& path);

enum class FileKind { Missing, Regular, Folder, Fifo, Device, Socket, Unreadable };
// What `path` names, links followed.
FileKind KindOfFile(const std::filesystem::path& path);
// How a message says what a path names when a regular file was wanted:
// "no such file", "is a folder", "is a FIFO, not a regular file", ...;
// empty for a regular file.
std::string NotARegularFile(FileKind kind);

}  // namespace engine
