#pragma once
// The media layer's log: one line per message on standard error.
//
// Tests route the lines elsewhere with SetLogSink to read them back.

#include <functional>
#include <string>

namespace media {

using LogSink = std::function<void(const std::string& line)>;

// Writes one line. Safe from any thread; lines never interleave.
void Log(const std::string& line);

// Sends every later line to `sink` instead of standard error (an empty sink
// restores standard error). Returns the sink that was in place.
LogSink SetLogSink(LogSink sink);

}  // namespace media
