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

# The quick build (cmake/QuickBuild.cmake), with warnings as errors, at -O1: the suite checks what
# the program does, and a two-core machine must build and run it within ten minutes. The
# benchmarks are no tests: scripts/bench.sh builds them in a build of its own.
cmake -DVORIMO_QUICK_OPTIMISATION=-O1 -C "$root/cmake/QuickBuild.cmake" -S "$root" -B "$build" -G Ninja \
  -DVORIMO_WARNINGS_AS_ERRORS=ON -DVORIMO_BUILD_BENCH=OFF
cmake --build "$build" --parallel "$(nproc)"

export QT_QPA_PLATFORM=offscreen
# Two tests a core: most of a test's time is spent waiting for the window's events, and every test
# that waits passes with two at once on each core.
ctest --test-dir "$build" --output-on-failure --parallel "$((2 * $(nproc)))" --timeout 300
