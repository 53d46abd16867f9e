#!/usr/bin/env bash
# Starts the stand-in group server (tests/support/standin): one group with members, a held
# meeting and its attendance register, served on the test build's server address
# (http://127.0.0.1:9/api unless the build was configured with another VORIMO_SERVER_URL), so the
# test build's program can sign in to it, open the register, mark it and save. It prints the
# address and the sign-in, then each request; it runs until stopped (Ctrl+C). Port 9 needs root.
#   stand-in-server.sh [BUILD]   (BUILD: the test build, build/test by default; configured as
#                                 scripts/test.sh does when it is not yet)
# Extra arguments after BUILD go to the server ("--port N" serves another port, which the program
# does not use unless its build names it; "--password P" gives the treasurer another password).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-${VORIMO_BUILD_DIR:-$root/build/test}}"
shift $(($# > 0 ? 1 : 0))

if [ ! -f "$build/CMakeCache.txt" ]; then
  bash "$root/scripts/install-deps.sh"
  cmake -DVORIMO_QUICK_OPTIMISATION=-O1 -C "$root/cmake/QuickBuild.cmake" -S "$root" -B "$build" -G Ninja \
    -DVORIMO_WARNINGS_AS_ERRORS=ON -DVORIMO_BUILD_BENCH=OFF
fi
cmake --build "$build" --parallel "${VORIMO_BUILD_JOBS:-$(nproc)}" --target vorimo_stand_in_server vorimo >&2
echo "The program to sign in with: $build/src/app/vorimo" >&2
exec "$build/tests/support/standin/vorimo_stand_in_server" "$@"
