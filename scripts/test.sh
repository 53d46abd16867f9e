#!/usr/bin/env bash
# Builds Vorimo and runs every test on a fresh Debian machine: installs the dependencies,
# configures, builds (warnings as errors), checks the formatting and runs CTest.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VORIMO_BUILD_DIR:-$root/build/test}"

bash "$root/scripts/install-deps.sh"
bash "$root/scripts/check-format.sh"
bash "$root/scripts/check-layering.sh"
bash "$root/scripts/check-waits.sh"

# Optimised as shipped (-O2, where g++ finds its flow warnings) but without debug information:
# with it every one of the test programs links hundreds of megabytes, most of the build's time
# and disk. scripts/sanitize.sh is the build with line tables for tracing a failure.
# The libraries compile in batches of 16 files (a unity build): most of a file's time goes on the
# headers and templates it shares with its neighbours, so a batch costs little more than a file.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" \
  -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16 -DVORIMO_WARNINGS_AS_ERRORS=ON
cmake --build "$build" --parallel "$(nproc)"

export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 300
