#pragma once
// arviewer's command line.

#include <iosfwd>
#include <optional>

#include "app/arviewer/Runner.h"

namespace arviewer {

// The options of a run, with the bundled demo scene and session, the
// output folder "out" and the build's resource folder as defaults. Returns
// an exit status instead when the run is not to go on: 0 after --help, 2
// after a bad argument (with a message on `errors`).
std::optional<int> ParseCommandLine(int argc, const char* const* argv, RunOptions& options, std::ostream& console,
                                    std::ostream& errors);

}  // namespace arviewer
