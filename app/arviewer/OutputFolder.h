#pragma once
// The --out folder, the only place a run writes to.
//
// A run never writes through an entry that is already there: each file is
// made anew under a temporary name (O_CREAT | O_EXCL | O_NOFOLLOW, so that
// no link can stand in for it) and then renamed to its own name, which
// replaces the old entry itself, never the file a link or a second hard
// link leads to. A link (or a folder, a FIFO) that already has the name of a
// file of the run is refused before the run, with a message.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace arviewer {

// Throws std::runtime_error with a message for the person when `folder`
// cannot take the run's files named `names`: an empty name, a file where
// the folder or one of its parents should be, a parent that cannot be
// written to, or an entry named like one of `names` that is not a plain
// file. Only looks; nothing is made.
void CheckOutputFolder(const std::filesystem::path& folder, const std::vector<std::string>& names);

// Makes the folder and its parents when they are missing; throws
// std::runtime_error with a message when it cannot.
void MakeOutputFolder(const std::filesystem::path& folder);

// One file of the run in the output folder.
class OutputFile {
public:
    enum class Shown {
        AtOnce,    // under its name from the start: a log that grows line by line
        WhenDone,  // under its name once it is complete: a picture
    };
    // Throws std::runtime_error naming the file when it cannot be made.
    OutputFile(const std::filesystem::path& folder, const std::string& name, Shown shown);
    // Closes the file; one never finished is removed.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    std::FILE* file() { return file_; }
    // The file's path, for messages.
    const std::string& path() const { return path_; }
    // Writes the text and flushes it; throws when it cannot.
    void Write(const std::string& text);
    // Flushes and closes the file, and gives it its name when it waits for
    // that; throws when any of it fails.
    void Finish();

private:
    void GiveName();
    // Closes the file and removes it when it has no name yet.
    void Discard();
    [[noreturn]] void Fail(int error) const;

    std::string path_;
    std::string temporary_;  // empty once the file has its name
    std::FILE* file_ = nullptr;
};

}  // namespace arviewer
