#include "app/arviewer/CommandLine.h"

#include <ostream>
#include <string>

#include <CLI/CLI.hpp>

#include "platform/engine/Printable.h"

namespace arviewer {
namespace {

constexpr const char* kDescription = R"(arviewer runs the AR video viewer headless, frame by frame.

It loads a scene, runs the engine's frame loop at the session's frame rate,
paced to the wall clock (the video players follow the engine's time), and
feeds the session's timed events in: taps, pointer presses, the escape key,
named buttons, target status changes, app pause and resume, the AR camera's
pose, the end of full-screen playback, snapshots, quit. The run stops when
the session's duration is over or the app quits.

Output, in the --out folder (created if needed):
  log.txt       the engine's log, one line each with engine time and level
  trace.jsonl   one JSON object per frame: frame, time, flow, orientation,
                kitEnabled, focusMode, surfaces, targets, fullscreenMode,
                initErrorShown
  <name>.png    one picture per snapshot event
A progress line is shown on the terminal while it runs.

The session file is described in docs/session-format.md.

Exit status: 0 when the session ended or the app quit; 2 for bad arguments
or a bad scene or session file (one message names the file, the place and
the key, and nothing is written); 1 when the run could not go on (no GL
context, an output file could not be written).)";

}  // namespace

std::optional<int> ParseCommandLine(int argc, const char* const* argv, RunOptions& options, std::ostream& console,
                                    std::ostream& errors) {
    options.scene = ARV_SOURCE_DIR "/scenes/demo.json";
    options.session = ARV_SOURCE_DIR "/sessions/demo.json";
    options.out = "out";
    options.resources = ARV_DEFAULT_RESOURCES;

    CLI::App app(kDescription, "arviewer");
    std::string scene = options.scene.string();
    std::string session = options.session.string();
    std::string out = options.out.string();
    std::string resources = options.resources.string();
    app.add_option("--scene", scene, "The scene file (JSON) to load")->capture_default_str();
    app.add_option("--session", session, "The session file (JSON) to play")->capture_default_str();
    app.add_option("--out", out, "The folder for log.txt, trace.jsonl and the snapshots")->capture_default_str();
    app.add_option("--resources", resources, "The app's resource folder")->capture_default_str();
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        console << app.help();
        return kExitDone;
    } catch (const CLI::ParseError& e) {
        errors << "arviewer: " << engine::Printable(e.what()) << "\nRun arviewer --help for the options.\n";
        return kExitBadInput;
    }
    options.scene = scene;
    options.session = session;
    options.out = out;
    options.resources = resources;
    return std::nullopt;
}

}  // namespace arviewer
