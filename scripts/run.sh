#!/usr/bin/env bash
# Builds Vorimo on a fresh Debian machine (installing what it needs) and starts it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VORIMO_BUILD_DIR:-$root/build/app}"
bash "$root/scripts/install-deps.sh"
# The test command's quick build (cmake/QuickBuild.cmake), of the program alone.
cmake -C "$root/cmake/QuickBuild.cmake" -S "$root" -B "$build" -G Ninja -DVORIMO_BUILD_TESTS=OFF -DVORIMO_BUILD_BENCH=OFF
if ! cmake --build "$build" --target help | grep -q '^vorimo:'; then
  cmake --build "$build" --parallel "$(nproc)"
  echo "run: the libraries are built, but the program's window does not exist yet (see README)." >&2
  exit 3
fi
cmake --build "$build" --parallel "$(nproc)" --target vorimo
exec "$build/src/app/vorimo" "$@"
