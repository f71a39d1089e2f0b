#!/usr/bin/env bash
# Sets up, builds (release) and runs the app headless on the bundled demo:
# arviewer with no arguments plays sessions/demo.json on scenes/demo.json
# and writes its log, per-frame trace and snapshots into out/.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
cmake --preset release > /dev/null
# Only what the run needs: the app and its resource folder (./test.sh builds the rest).
cmake --build --preset release -j "$(nproc)" --target arviewer app_resources
echo "run.sh: running the demo (about 45 seconds of app time, paced to the clock)"
build/release/app/arviewer/arviewer
echo "run.sh: the run's output is in $(pwd)/out/:"
echo "  log.txt      the app's log"
echo "  trace.jsonl  one line per frame: screen flow, orientation, video planes, targets"
echo "  *.png        the snapshots of the session, one per step of the walk"
