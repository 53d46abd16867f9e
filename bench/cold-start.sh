#!/usr/bin/env bash
# Cold starts under Xvfb: from the process start to the first painted sign-in frame (the
# "vorimo.startup" log line "first sign-in frame after ..."), each run on a fresh HOME without
# D-Bus. With a floor program (bench/window/ColdStartFloor.cpp: a plain Qt Widgets window painting
# one label, logging the same line) the program and the floor start in turns, so both meet the
# same load of a shared machine, and the report gives both medians and their ratio.
#   cold-start.sh PROGRAM [RUNS] [FLOOR]
set -euo pipefail
program=$1
runs=${2:-10}
floor=${3:-}
if [ -z "${VORIMO_COLD_INNER:-}" ]; then
  VORIMO_COLD_INNER=1 exec xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" bash "$0" "$@"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One cold start of $1: prints its milliseconds to the first frame line and the processor time the
# process had used by then (as it logs it), or fails with the log.
cold_start() {
  local binary=$1 name=$2
  local home="$work/$name" log="$work/$name.log"
  rm -rf "$home"
  mkdir -p "$home/run"
  chmod 700 "$home/run"
  local start seen="" pid
  start=$(date +%s%N)
  HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" XDG_CACHE_HOME="$home/.cache" \
    XDG_RUNTIME_DIR="$home/run" DBUS_SESSION_BUS_ADDRESS="disabled:" QT_QPA_PLATFORM=xcb \
    QT_LOGGING_RULES="vorimo.startup.info=true" "$binary" >"$log" 2>&1 &
  pid=$!
  for _ in $(seq 6000); do
    if grep -q 'first sign-in frame' "$log"; then
      seen=$(date +%s%N)
      break
    fi
    sleep 0.005
  done
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if [ -z "$seen" ]; then
    echo "cold start: $binary never painted its first frame" >&2
    sed 's/^/  /' "$log" >&2
    return 1
  fi
  local cpu
  cpu=$(sed -n 's/.*first sign-in frame after [0-9]* ms (processor \([0-9]*\) ms).*/\1/p' "$log")
  echo "$(((seen - start) / 1000000)) ${cpu:-0}"
}

# The median and the worst of the numbers given.
summary() {
  local sorted n median
  sorted=($(printf '%s\n' "$@" | sort -n))
  n=${#sorted[@]}
  if [ $((n % 2)) -eq 1 ]; then
    median=${sorted[$((n / 2))]}
  else
    median=$(((sorted[n / 2 - 1] + sorted[n / 2]) / 2))
  fi
  echo "$median ${sorted[$((n - 1))]}"
}

times=()
cpus=()
floors=()
floor_cpus=()
for i in $(seq "$runs"); do
  read -r ms cpu < <(cold_start "$program" "program$i")
  times+=("$ms")
  cpus+=("$cpu")
  if [ -n "$floor" ]; then
    read -r ms cpu < <(cold_start "$floor" "floor$i")
    floors+=("$ms")
    floor_cpus+=("$cpu")
  fi
done

read -r median worst < <(summary "${times[@]}")
read -r cpu_median _ < <(summary "${cpus[@]}")
echo "cold start to the first sign-in frame, $runs runs under Xvfb: median ${median} ms, worst ${worst} ms" \
  "(processor ${cpu_median} ms)"
if [ -n "$floor" ]; then
  read -r floor_median floor_worst < <(summary "${floors[@]}")
  read -r floor_cpu _ < <(summary "${floor_cpus[@]}")
  echo "  plain window of one label, in turns with it: median ${floor_median} ms, worst ${floor_worst} ms" \
    "(processor ${floor_cpu} ms)"
  ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
  echo "  ratio of the medians: $(ratio "$median" "$floor_median") (goal at most 1.50);" \
    "of the processor times: $(ratio "$cpu_median" "$floor_cpu")"
fi
