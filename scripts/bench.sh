#!/usr/bin/env bash
# Builds the benchmarks in a Release build and runs them: the offline repository and the exchange
# on generated groups, each operation beside its sqlite3 floor, the recon screen's import of the
# large and fourfold groups' files with the window's late ticks counted, imports applied while the
# window's thread keeps writing (failed imports and writes, the thread's longest hold), the
# screens from a tap to the painted page beside a page of one label (once in a real window under
# Xvfb, once offscreen), then ten cold starts of the program under Xvfb in turns with a plain
# window of one label. Extra arguments go to the repository benchmark (--sizes
# typical,quarter,large,fourfold, --runs N, --dir PATH); VORIMO_BENCH_SCREENS_ARGS to the screen
# benchmark (--sizes typical,large,fourfold by default, --runs N).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VORIMO_BENCH_BUILD_DIR:-$root/build/bench}"

bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORIMO_BUILD_BENCH=ON
cmake --build "$build" --target vorimo_bench_offline vorimo_bench_import vorimo_bench_import_turns \
  vorimo_bench_screens vorimo_cold_start_floor vorimo

"$build/bench/vorimo_bench_offline" "$@"
"$build/bench/vorimo_bench_import"
"$build/bench/vorimo_bench_import_turns" --sizes large,fourfold
read -r -a screens_args <<<"${VORIMO_BENCH_SCREENS_ARGS:-}"
bash "$root/scripts/with-xvfb.sh" "$build/bench/vorimo_bench_screens" "${screens_args[@]}"
QT_QPA_PLATFORM=offscreen "$build/bench/vorimo_bench_screens" "${screens_args[@]}"
bash "$root/bench/cold-start.sh" "$build/src/app/vorimo" 10 "$build/bench/vorimo_cold_start_floor"
