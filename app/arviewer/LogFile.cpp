/*
 * Gathers the lines of the engine and the media layer into one file as they are logged. Attach
 * installs two sinks that pass each line to WriteLine, which stamps it, folds it to one line and
 * writes it under a lock. The sinks hold this object's address, so Detach has to run before the
 * object goes.
 */
#include "app/arviewer/LogFile.h"

#include <cstdio>
#include <stdexcept>

#include "platform/engine/Debug.h"
#include "platform/media/Log.h"

namespace arviewer {
namespace {

const char* LevelName(engine::LogLevel level) {
    switch (level) {
        case engine::LogLevel::Info: return "INFO";
        case engine::LogLevel::Warning: return "WARN";
        case engine::LogLevel::Error: return "ERROR";
    }
    return "ERROR";
}

// One entry stays one line.
std::string OneLine(const std::string& text) {
    std::string out;
    for (char ch : text) {
        if (ch == '\n') out += "\\n";
        else if (ch == '\r') out += "\\r";
        else out += ch;
    }
    return out;
}

}  // namespace

LogFile::LogFile(const std::string& path) : out_(path, std::ios::trunc) {
    if (!out_) throw std::runtime_error(path + ": cannot be written");
}

void LogFile::Attach() {
    // Lines copied before the first SetTime carry time 0, as in "   0.000 WARN  text".
    for (const auto& e : engine::Debug::Entries()) WriteLine(LevelName(e.level), e.text);
    engine::Debug::SetSink([this](const engine::LogEntry& e) { WriteLine(LevelName(e.level), e.text); });
    media::SetLogSink([this](const std::string& line) { WriteLine("MEDIA", line); });
    attached_ = true;
}

void LogFile::Detach() {
    // Lets Detach be called by hand and again by the destructor.
    if (!attached_) return;
    engine::Debug::SetSink({});
    media::SetLogSink({});
    attached_ = false;
}

LogFile::~LogFile() { Detach(); }

void LogFile::WriteLine(const char* level, const std::string& text) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%8.3f %-5s ", time_.load(), level);
    std::lock_guard<std::mutex> lock(mutex_);
    out_ << stamp << OneLine(text) << '\n';
    // Flushed line by line, so the file is up to date while the run goes on.
    out_.flush();
}

}  // namespace arviewer
