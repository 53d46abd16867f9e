#!/usr/bin/env bash
# Cold starts of the program under Xvfb: from the process start to its first painted sign-in
# frame (the "vorimo.startup" log line), each run on a fresh HOME without D-Bus. Prints the
# median and the worst of the runs.
#   cold-start.sh PROGRAM [RUNS]
set -euo pipefail
program=$1
runs=${2:-10}
if [ -z "${VORIMO_COLD_INNER:-}" ]; then
  VORIMO_COLD_INNER=1 exec xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" bash "$0" "$@"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

times=()
for i in $(seq "$runs"); do
  home="$work/home$i"
  mkdir -p "$home/run"
  chmod 700 "$home/run"
  log="$work/run$i.log"
  start=$(date +%s%N)
  HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" XDG_CACHE_HOME="$home/.cache" \
    XDG_RUNTIME_DIR="$home/run" DBUS_SESSION_BUS_ADDRESS="disabled:" QT_QPA_PLATFORM=xcb \
    QT_LOGGING_RULES="vorimo.startup.info=true" "$program" >"$log" 2>&1 &
  pid=$!
  seen=""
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
    echo "cold start: run $i never painted the sign-in screen" >&2
    sed 's/^/  /' "$log" >&2
    exit 1
  fi
  times+=($(((seen - start) / 1000000)))
done

sorted=($(printf '%s\n' "${times[@]}" | sort -n))
n=${#sorted[@]}
if [ $((n % 2)) -eq 1 ]; then
  median=${sorted[$((n / 2))]}
else
  median=$(((sorted[n / 2 - 1] + sorted[n / 2]) / 2))
fi
echo "cold start to the first sign-in frame, $n runs under Xvfb: median ${median} ms, worst ${sorted[$((n - 1))]} ms"
