#pragma once
// The engine log: one entry per call, kept in memory for tests, and passed
// to a sink that the runner sets (e.g. to write a log file).

#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

struct LogEntry {
    LogLevel level;
    std::string text;
};

class Debug {
public:
    static void Log(const std::string& text) { Log(LogLevel::Info, text); }
    static void LogWarning(const std::string& text) { Log(LogLevel::Warning, text); }
    static void LogError(const std::string& text) { Log(LogLevel::Error, text); }
    static void Log(LogLevel level, const std::string& text);
    // Level as the scripts' log call passes it: 0 info, 1 warning, 2 error
    // (other values count as error).
    static void Log(int level, const std::string& text);

    static const std::vector<LogEntry>& Entries();
    static void ClearLog();
    // Called for every entry after it is kept; empty to remove.
    static void SetSink(std::function<void(const LogEntry&)> sink);
};

}  // namespace engine
