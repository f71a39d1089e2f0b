#include "platform/engine/LocalFiles.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {
namespace {

namespace fs = std::filesystem;

// As many links as the system follows in one path.
constexpr int kMaxLinkHops = 40;

bool Within(const fs::path& folder, const fs::path& path) {
    const auto mismatch = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return mismatch.first == folder.end();
}

// The first link left in a path that weakly_canonical resolved: a link whose
// target does not exist (yet), which it leaves as written. Empty when none.
fs::path FirstDanglingLink(const fs::path& path, fs::path* rest) {
    fs::path prefix;
    for (auto it = path.begin(); it != path.end(); ++it) {
        prefix /= *it;
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(prefix, ec))) continue;
        rest->clear();
        for (auto tail = std::next(it); tail != path.end(); ++tail) *rest /= *tail;
        return prefix;
    }
    return {};
}

}  // namespace

RealPath RealPathInside(const fs::path& folder, const fs::path& path) {
    RealPath out;
    if (path.native().find('\0') != std::string::npos) {
        out.error = "the path holds a NUL character";
        return out;
    }
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(fs::absolute(folder, ec), ec);
    if (ec) {
        out.error = folder.string() + ": " + ec.message();
        return out;
    }
    fs::path current = fs::weakly_canonical(fs::absolute(path, ec), ec);
    // A link that leads to nothing yet still decides where the path leads once
    // its target appears, so it is followed too.
    for (int hop = 0; !ec && hop < kMaxLinkHops; ++hop) {
        fs::path rest;
        const fs::path link = FirstDanglingLink(current, &rest);
        if (link.empty()) {
            out.path = current;
            out.insideFolder = Within(root, current);
            return out;
        }
        const fs::path target = fs::read_symlink(link, ec);
        if (ec) break;
        fs::path next = target.is_absolute() ? target : link.parent_path() / target;
        if (!rest.empty()) next /= rest;
        current = fs::weakly_canonical(next, ec);
    }
    out.error = ec ? ec.message() : std::strerror(ELOOP);
    return out;
}

FileKind KindOfFile(const fs::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return errno == ENOENT || errno == ENOTDIR ? FileKind::Missing : FileKind::Unreadable;
    if (S_ISREG(info.st_mode)) return FileKind::Regular;
    if (S_ISDIR(info.st_mode)) return FileKind::Folder;
    if (S_ISFIFO(info.st_mode)) return FileKind::Fifo;
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return FileKind::Device;
    if (S_ISSOCK(info.st_mode)) return FileKind::Socket;
    return FileKind::Unreadable;
}

std::string NotARegularFile(FileKind kind) {
    switch (kind) {
        case FileKind::Regular: return "";
        case FileKind::Missing: return "no such file";
        case FileKind::Folder: return "is a folder";
        case FileKind::Fifo: return "is a FIFO, not a regular file";
        case FileKind::Device: return "is a device, not a regular file";
        case FileKind::Socket: return "is a socket, not a regular file";
        case FileKind::Unreadable: break;
    }
    return "cannot be looked at";
}

}  // namespace engine
