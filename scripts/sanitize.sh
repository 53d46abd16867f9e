#!/usr/bin/env bash
# Builds Vorimo with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test (and the
# fuzz targets' corpus) under them. Not part of CI: a full second build. Run it before resolving
# work that touches the store, the exchange, sync or coroutine code.
#
#   scripts/sanitize.sh            g++ (the project's compiler)
#   CXX=clang++ scripts/sanitize.sh
#
# Any report of either sanitizer ends the test that made it, so a clean run is a passing one.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cxx="${CXX:-g++}"
build="${VORIMO_BUILD_DIR:-$root/build/sanitize-$(basename "$cxx")}"

flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
case "$cxx" in
  *clang*)
    # clang 14's function check misfires on coroutine code the compiler itself generates.
    flags="$flags -fno-sanitize=function"
    extras=(clang-14 libclang-rt-14-dev)
    ;;
  *)
    extras=()
    ;;
esac
bash "$root/scripts/install-deps.sh" "${extras[@]}"

launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

# -O1 and line tables only (enough for the sanitizers' stack traces) build in far less time and
# disk than -O2 with full debug information. Sanitized tests run several times slower (the kill
# tests most), so each gets a longer bound.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
  -DVORIMO_TEST_TIMEOUT="${VORIMO_TEST_TIMEOUT:-900}" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" -DVORIMO_BUILD_BENCH=OFF "${launcher[@]}"
cmake --build "$build" --parallel "${VORIMO_JOBS:-$(nproc)}"

export QT_QPA_PLATFORM=offscreen
# Sanitized code runs several times slower: every wait of the tests for a state gets a longer
# limit (tests/support/WaitLimit.h), as each test got a longer bound above.
export VORIMO_WAIT_SCALE="${VORIMO_WAIT_SCALE:-4}"
# Leaks are not checked: Qt and QCoro keep process-long objects that LeakSanitizer would list.
# System libraries' own reports that are not ours to fix are listed, with why, in asan.supp.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:strict_string_checks=1:suppressions=$root/scripts/asan.supp"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$build" --output-on-failure --parallel "${VORIMO_JOBS:-$(nproc)}"
echo "sanitize: every test passed under AddressSanitizer and UndefinedBehaviorSanitizer ($cxx)"
