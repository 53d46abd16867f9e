#!/usr/bin/env bash
# Fuzzes the exchange document, the lenient JSON readers and seeding with libFuzzer (clang 14,
# with AddressSanitizer and UndefinedBehaviorSanitizer), a few minutes a target. Not part of CI.
#
#   scripts/fuzz.sh                       every target for 180 seconds
#   scripts/fuzz.sh FuzzExchange 600      one target, ten minutes
#
# Each target starts from its committed corpus (fuzz/corpus/<target>/) and grows a working copy
# in build/fuzz/corpus/<target>/; crashes, time-outs and their reproducers are saved in
# build/fuzz/findings/<target>/. A reproducer worth keeping goes into the committed corpus, which
# the normal build replays as a test.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VORIMO_BUILD_DIR:-$root/build/fuzz}"
only="${1:-}"
seconds="${2:-180}"

bash "$root/scripts/install-deps.sh" clang-14 libclang-rt-14-dev

launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# The libraries are instrumented for coverage; the targets link libFuzzer (fuzz/CMakeLists.txt).
# clang 14's function check misfires on coroutine code the compiler itself generates.
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-sanitize=function -fno-omit-frame-pointer"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DVORIMO_FUZZ=ON -DVORIMO_BUILD_TESTS=OFF -DVORIMO_BUILD_BENCH=OFF "${launcher[@]}"

targets=()
for source in "$root"/fuzz/Fuzz*.cpp; do
  name="$(basename "$source" .cpp)"
  if [ -z "$only" ] || [ "$only" = "$name" ]; then
    targets+=("$name")
  fi
done
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz: no target named $only" >&2
  exit 1
fi
cmake --build "$build" --parallel "${VORIMO_JOBS:-$(nproc)}" --target "${targets[@]}"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
status=0
for name in "${targets[@]}"; do
  corpus="$build/corpus/$name"
  findings="$build/findings/$name"
  mkdir -p "$corpus" "$findings"
  echo "fuzz: $name for $seconds seconds"
  if ! "$build/fuzz/$name" "$corpus" "$root/fuzz/corpus/$name" -max_total_time="$seconds" \
    -max_len=262144 -timeout=30 -rss_limit_mb=4096 -artifact_prefix="$findings/" -print_final_stats=1; then
    echo "fuzz: $name found a failure; reproducers in $findings" >&2
    status=1
  fi
done
exit $status
