#pragma once
// log.txt: the engine's log and the media layer's lines, one line each with
// the engine time and the level:
//   "   4.017 INFO  Target found: Poster"
// A line break, any other control character and bytes that are not UTF-8
// are written escaped (\n, \x1B), so that an entry stays one line.
// Media lines come from the player's threads too, so writes are locked and
// the time they carry is the last frame's, published by the main thread.

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>

#include "app/arviewer/OutputFolder.h"

namespace arviewer {

class LogFile {
public:
    // Makes the file `name` in `folder` anew; throws std::runtime_error when it cannot.
    LogFile(const std::filesystem::path& folder, const std::string& name);
    // Writes the engine's entries so far (the scene's loading may have
    // logged), then routes the engine's and the media layer's logs here.
    void Attach();
    // Puts both logs back where they were.
    void Detach();
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // The engine time for the lines to come (main thread, once a frame).
    void SetTime(double seconds) { time_.store(seconds); }
    void WriteLine(const char* level, const std::string& text);

private:
    OutputFile out_;
    std::mutex mutex_;
    std::atomic<double> time_{0.0};
    bool attached_ = false;
};

}  // namespace arviewer
