/*
 * Hands a line to the installed sink, or to standard error when none is set, under one mutex that
 * also covers replacing the sink.
 */
#include "platform/media/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace media {
namespace {

std::mutex& LogMutex() {
    static std::mutex m;
    return m;
}

LogSink& CurrentSink() {
    static LogSink sink;
    return sink;
}

}  // namespace

void Log(const std::string& line) {
    // The sink runs under this lock, so it must not call Log itself.
    std::lock_guard<std::mutex> lock(LogMutex());
    if (CurrentSink()) {
        CurrentSink()(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

LogSink SetLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(LogMutex());
    return std::exchange(CurrentSink(), std::move(sink));
}

}  // namespace media
