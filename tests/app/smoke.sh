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
# Run again inside an X server of its own. Not xvfb-run -a: it picks a display it saw free, then
# starts Xvfb on it, and a test's Xvfb started meanwhile takes it first; with-xvfb.sh lets Xvfb
# pick (-displayfd), so runs side by side never collide.
if [ -z "${VORIMO_SMOKE_INNER:-}" ]; then
  VORIMO_SMOKE_INNER=1 VORIMO_XVFB_SCREEN=1280x800x24 exec bash "$(dirname "$0")/../../scripts/with-xvfb.sh" bash "$0" "$@"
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

  # Waits for a state, never for a time: up to 20 s (times VORIMO_WAIT_SCALE) per step.
  local tries=$((200 * ${VORIMO_WAIT_SCALE:-1}))
  local window=""
  for _ in $(seq "$tries"); do
    window=$(xwininfo -root -tree 2>/dev/null | grep '"Vorimo: Group Savings": ("vorimo"' | awk '{print $1}' | head -n1 || true)
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || fail "the program ended before its window showed"
    sleep 0.1
  done
  # Qt's 1x1 group leader carries the title too; the real window carries the class "vorimo".
  [ -n "$window" ] || fail "no window titled \"Vorimo: Group Savings\""
  for _ in $(seq "$tries"); do
    grep -q '^vorimo.router: /login$' "$log" && grep -q 'first sign-in frame' "$log" && break
    kill -0 "$pid" 2>/dev/null || fail "the program ended before the sign-in screen was painted"
    sleep 0.1
  done
  grep -q '^vorimo.router: /login$' "$log" || fail "the router never showed /login"
  grep -q 'first sign-in frame' "$log" || fail "the sign-in screen was never painted"

  pixel() { convert "$out/smoke-login.png" -format "%[fx:int(255*p{$1,$2}.r)] %[fx:int(255*p{$1,$2}.g)] %[fx:int(255*p{$1,$2}.b)]" info:; }
  # The brand gradient above: warm orange (much red, little blue).
  gradient() { [ "$1" -gt 180 ] && [ "$3" -lt 90 ] && [ "$2" -gt 60 ] && [ "$2" -lt 190 ]; }
  # The sign-in panel below: the surface colour, light in the default theme.
  panel() { [ "$1" -gt 200 ] && [ "$2" -gt 200 ] && [ "$3" -gt 200 ]; }
  # The entrance fades the panel in: pictures are taken until one shows both, the finished look.
  local top="" bottom="" width=0 height=0
  for _ in $(seq "$tries"); do
    import -window "$window" "$out/smoke-login.png" || fail "could not save the window"
    size=$(identify -format '%w %h' "$out/smoke-login.png")
    width=${size% *}
    height=${size#* }
    top=$(pixel 12 12)
    # The panel is a card on the window's width: 24 of gradient under it, and its padding above.
    bottom=$(pixel $((width / 2)) $((height - 36)))
    # shellcheck disable=SC2086
    gradient $top && panel $bottom && break
    kill -0 "$pid" 2>/dev/null || fail "the program ended on the sign-in screen"
    sleep 0.1
  done
  # shellcheck disable=SC2086
  gradient $top || fail "no brand gradient at the top-left corner (rgb $top)"
  # shellcheck disable=SC2086
  panel $bottom || fail "no sign-in panel at the bottom (rgb $bottom)"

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
