#pragma once
// The headless run of the app: load the scene, run the frame loop paced to
// the wall clock (never faster, slower when the machine cannot keep up),
// with the media clock on the run's engine time, feed the session's events
// in, write the log, the trace and the snapshots.

#include <filesystem>
#include <iosfwd>
#include <string>

namespace arviewer {

struct RunOptions {
    std::filesystem::path scene;
    std::filesystem::path session;
    std::filesystem::path out;
    std::filesystem::path resources;
};

// Exit statuses.
constexpr int kExitDone = 0;       // the session ended or the app quit
constexpr int kExitFailure = 1;    // the run could not go on (no GL context, a file could not be written)
constexpr int kExitBadInput = 2;   // bad arguments or files: nothing was run or written

// Runs one session. Messages for the person go to `console` (progress,
// the closing summary) and `errors` (what was wrong).
int Run(const RunOptions& options, std::ostream& console, std::ostream& errors);

}  // namespace arviewer
