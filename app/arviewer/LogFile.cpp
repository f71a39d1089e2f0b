#include "app/arviewer/LogFile.h"

#include <cstdio>

#include "platform/engine/Debug.h"
#include "platform/engine/Printable.h"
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

}  // namespace

LogFile::LogFile(const std::filesystem::path& folder, const std::string& name)
    : out_(folder, name, OutputFile::Shown::AtOnce) {}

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
    // One entry stays one line, whatever it holds.
    const std::string line = stamp + engine::Printable(text) + '\n';
    std::lock_guard<std::mutex> lock(mutex_);
    // The log is written as far as it can be: a media thread's line must not
    // end the run.
    std::fputs(line.c_str(), out_.file());
    std::fflush(out_.file());
}

}  // namespace arviewer
