#include "app/arviewer/OutputFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace arviewer {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void Refuse(const fs::path& folder, const std::string& problem) {
    throw std::runtime_error("--out " + folder.string() + ": " + problem);
}

std::string Errno(int error) { return std::strerror(error); }

// What stands under a name, when it is not a plain file; empty otherwise.
std::string NotPlain(fs::file_type type) {
    switch (type) {
        case fs::file_type::not_found:
        case fs::file_type::regular: return "";
        case fs::file_type::symlink: return "is a link";
        case fs::file_type::directory: return "is a folder";
        case fs::file_type::fifo: return "is a FIFO";
        default: return "is not a plain file";
    }
}

// The folder that would hold `folder` when it is made: its nearest parent
// that exists, as the person wrote it ("." for the working folder).
fs::path NearestExisting(const fs::path& folder) {
    fs::path p = folder;
    std::error_code ec;
    while (!p.empty() && !fs::exists(fs::symlink_status(p, ec))) p = p.parent_path();
    return p.empty() ? fs::path(".") : p;
}

}  // namespace

void CheckOutputFolder(const fs::path& folder, const std::vector<std::string>& names) {
    if (folder.empty()) throw std::runtime_error("--out is empty: give the folder to write into");
    std::error_code ec;
    const auto status = fs::status(folder, ec);
    if (!fs::exists(status)) {
        const fs::path parent = NearestExisting(folder);
        if (!fs::is_directory(parent, ec)) Refuse(folder, "cannot be made, since " + parent.string() + " is not a folder");
        if (::access(parent.c_str(), W_OK | X_OK) != 0)
            Refuse(folder, "cannot be made in " + parent.string() + " (" + Errno(errno) + ")");
        return;
    }
    if (!fs::is_directory(status)) Refuse(folder, "exists and is not a folder");
    if (::access(folder.c_str(), W_OK | X_OK) != 0) Refuse(folder, "cannot be written to (" + Errno(errno) + ")");
    for (const auto& name : names) {
        const std::string problem = NotPlain(fs::symlink_status(folder / name, ec).type());
        if (problem.empty()) continue;
        Refuse(folder, name + " " + problem + "; the run writes a file of that name and never writes through " +
                           "what is there (remove it, or give another --out)");
    }
}

void MakeOutputFolder(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) Refuse(folder, "cannot be made (" + ec.message() + ")");
}

OutputFile::OutputFile(const fs::path& folder, const std::string& name, Shown shown) : path_((folder / name).string()) {
    static std::atomic<unsigned> counter{0};
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        temporary_ = (folder / ("." + name + "." + std::to_string(::getpid()) + "." + std::to_string(++counter) + ".tmp"))
                         .string();
        fd = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        // A name already taken (by anything at all) is passed over, a few times.
        if (fd < 0 && (errno != EEXIST || attempt == 100)) {
            temporary_.clear();
            Fail(errno);
        }
    }
    file_ = ::fdopen(fd, "w");
    if (file_ == nullptr) {
        const int error = errno;
        ::close(fd);
        Discard();
        Fail(error);
    }
    if (shown == Shown::AtOnce) GiveName();
}

OutputFile::~OutputFile() { Discard(); }

void OutputFile::Write(const std::string& text) {
    if (file_ == nullptr) Fail(EBADF);
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0) Fail(errno);
}

void OutputFile::Finish() {
    if (file_ == nullptr) return;
    const bool flushed = std::fflush(file_) == 0;
    const int flushError = errno;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!flushed || !closed) Fail(flushed ? errno : flushError);
    if (!temporary_.empty()) GiveName();
}

// The rename replaces whatever entry has the name, and follows none.
void OutputFile::GiveName() {
    if (::rename(temporary_.c_str(), path_.c_str()) != 0) {
        const int error = errno;
        Discard();
        Fail(error);
    }
    temporary_.clear();
}

void OutputFile::Discard() {
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

void OutputFile::Fail(int error) const {
    throw std::runtime_error(path_ + ": cannot be written (" + Errno(error) + ")");
}

}  // namespace arviewer
