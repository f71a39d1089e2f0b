#!/usr/bin/env bash
# Sets up, builds and runs every test: a plain debug build, then the whole
# suite under AddressSanitizer + UndefinedBehaviorSanitizer, then the whole
# suite under ThreadSanitizer, then each fuzz target for a short time (clang,
# libFuzzer with ASan + UBSan). Pass one preset name (debug, asan, tsan, fuzz)
# to run only that one.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh

jobs=$(nproc)
presets=("$@")
[ ${#presets[@]} -gt 0 ] || presets=(debug asan tsan fuzz)

for preset in "${presets[@]}"; do
  echo "=== ${preset}: configure and build"
  cmake --preset "${preset}" > /dev/null
  cmake --build --preset "${preset}" -j "${jobs}"
  echo "=== ${preset}: test"
  ctest --preset "${preset}" -j "${jobs}" --timeout 300
done
