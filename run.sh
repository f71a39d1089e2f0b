#!/usr/bin/env bash
# Sets up, builds and runs the main job.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
cmake --preset release > /dev/null
cmake --build --preset release -j "$(nproc)"
echo "run.sh: nothing to run yet"
