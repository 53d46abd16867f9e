#!/usr/bin/env bash
# Runs one command in a real X window system of its own: a private Xvfb that picks a free display
# itself (so runs side by side never collide), platform xcb, HOME and the XDG folders in a
# temporary folder and no D-Bus session, so nothing of this machine's settings is touched.
#   with-xvfb.sh <command> [args...]
# VORIMO_XVFB_SCREEN sets the screen (default 1600x1200x24: room for a tall window in full).
set -euo pipefail

if [ $# -eq 0 ]; then
  echo "usage: $0 <command> [args...]" >&2
  exit 2
fi

work="$(mktemp -d)"
xvfb=""
cleanup() {
  if [ -n "$xvfb" ]; then
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb writes the display number it took to the descriptor once it accepts clients.
Xvfb -displayfd 3 -screen 0 "${VORIMO_XVFB_SCREEN:-1600x1200x24}" -nolisten tcp 3>"$work/display" \
  >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 600); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.05
done
if [ ! -s "$work/display" ]; then
  echo "with-xvfb: Xvfb did not start" >&2
  sed 's/^/  xvfb: /' "$work/xvfb.log" >&2 || true
  exit 1
fi

mkdir -m 700 "$work/run"
status=0
DISPLAY=":$(head -n1 "$work/display")" QT_QPA_PLATFORM=xcb HOME="$work" XDG_CONFIG_HOME="$work/.config" \
  XDG_DATA_HOME="$work/.local/share" XDG_CACHE_HOME="$work/.cache" XDG_RUNTIME_DIR="$work/run" \
  DBUS_SESSION_BUS_ADDRESS="disabled:" "$@" || status=$?
exit "$status"
