#!/usr/bin/env bash
# Starts the built program in a real X window (Xvfb) as on a new machine and checks that it shows
# the sign-in screen, then that SIGTERM ends it with status 0.
#   smoke.sh PROGRAM OUTDIR
# A temporary HOME (XDG folders inside), no D-Bus (the keychain fails at once, the session lives
# in memory) and the test build's loopback server URL keep it off this machine's settings and
# off the network.
set -euo pipefail
program=$1
out=$2
# xvfb-run is a POSIX shell script, which drops exported bash functions: run this script again
# inside it.
if [ -z "${VORIMO_SMOKE_INNER:-}" ]; then
  VORIMO_SMOKE_INNER=1 exec xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" bash "$0" "$@"
fi
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() {
  local log="$work/program.log"
  HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
    XDG_CACHE_HOME="$work/home/.cache" XDG_RUNTIME_DIR="$work/run" DBUS_SESSION_BUS_ADDRESS="disabled:" \
    QT_QPA_PLATFORM=xcb QT_LOGGING_RULES="vorimo.router.debug=true;vorimo.startup.info=true" \
    "$program" >"$log" 2>&1 &
  local pid=$!
  fail() {
    echo "smoke: $1" >&2
    sed 's/^/  program: /' "$log" >&2 || true
    kill -KILL "$pid" 2>/dev/null || true
    exit 1
  }

  local window=""
  for _ in $(seq 200); do
    window=$(xwininfo -root -tree 2>/dev/null | grep '"Vorimo: Group Savings": ("vorimo"' | awk '{print $1}' | head -n1 || true)
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || fail "the program ended before its window showed"
    sleep 0.1
  done
  # Qt's 1x1 group leader carries the title too; the real window carries the class "vorimo".
  [ -n "$window" ] || fail "no window titled \"Vorimo: Group Savings\" within 20 s"
  for _ in $(seq 200); do
    grep -q '^vorimo.router: /login$' "$log" && break
    sleep 0.1
  done
  grep -q '^vorimo.router: /login$' "$log" || fail "the router never showed /login"
  # Let the entrance animations end before the picture is taken.
  sleep 1.5
  import -window "$window" "$out/smoke-login.png" || fail "could not save the window"

  size=$(identify -format '%w %h' "$out/smoke-login.png")
  width=${size% *}
  height=${size#* }
  pixel() { convert "$out/smoke-login.png" -format "%[fx:int(255*p{$1,$2}.r)] %[fx:int(255*p{$1,$2}.g)] %[fx:int(255*p{$1,$2}.b)]" info:; }
  # The brand gradient above: warm orange (much red, little blue).
  read -r r g b < <(pixel 12 12; echo) || true
  { [ "$r" -gt 180 ] && [ "$b" -lt 90 ] && [ "$g" -gt 60 ] && [ "$g" -lt 190 ]; } ||
    fail "no brand gradient at the top-left corner (rgb $r $g $b)"
  # The sign-in panel below: the surface colour, light in the default theme.
  read -r r g b < <(pixel $((width / 2)) $((height - 12)); echo) || true
  { [ "$r" -gt 200 ] && [ "$g" -gt 200 ] && [ "$b" -gt 200 ]; } ||
    fail "no sign-in panel at the bottom (rgb $r $g $b)"

  kill -TERM "$pid"
  local status=0
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || fail "SIGTERM ended the program with status $status"
  grep -h 'first sign-in frame' "$log" || true
  echo "smoke: window ${width}x${height}, gradient above, panel below, SIGTERM -> 0"
}

mkdir -p "$work/home" "$work/run"
chmod 700 "$work/run"
run
