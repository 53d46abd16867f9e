#!/usr/bin/env bash
# Uses the built program the way a blind treasurer's screen reader does: through its AT-SPI
# accessible tree alone, on a private D-Bus session with its own accessibility bus, in a real X
# window (Xvfb). The client (screen-reader-walk.py) signs in to the demo group, checks that a
# typed password never leaves the program in clear, records a contribution and listens for the
# toast's announcement; it prints what it did and heard. Where orca is installed, a blind
# treasurer's three tasks follow with orca listening (screen-reader-orca.sh): what it said is
# the check.
#   screen-reader-walk.sh PROGRAM OUTDIR   (VORIMO_ORCA_TASKS: the orca tasks to run, "abc" by default)
# Not run by CI; installs its extras (at-spi2-core, python3-pyatspi, xdotool) through install-deps.sh.
set -euo pipefail
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
out=$(mkdir -p "$2" && cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)

if [ -z "${VORIMO_WALK_INNER:-}" ]; then
  bash "$here/install-deps.sh" at-spi2-core python3-pyatspi xdotool >/dev/null
  # A private session bus: the accessibility bus and the program's keychain calls stay in it.
  VORIMO_WALK_INNER=1 exec xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" \
    dbus-run-session -- bash "$0" "$@"
fi

work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/run"
chmod 700 "$work/run"

# The accessibility bus and its registry, as a desktop session starts them.
launcher=
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
  [ -x "$candidate" ] && { launcher=$candidate; break; }
done
[ -n "$launcher" ] || { echo "screen-reader-walk: no at-spi-bus-launcher" >&2; exit 1; }
"$launcher" --launch-immediately >"$out/at-spi-bus.log" 2>&1 &
for _ in $(seq 50); do
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    >/dev/null 2>&1 && break
  sleep 0.1
done
gsettings set org.gnome.desktop.interface toolkit-accessibility true 2>/dev/null || true

# A throw-away keyring, unlocked, so that signing in stores the session without a prompt.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
  XDG_CACHE_HOME="$work/home/.cache" XDG_RUNTIME_DIR="$work/run"
head -c 24 /dev/urandom | base64 | tr -d '\n' |
  gnome-keyring-daemon --unlock --components=secrets --daemonize >/dev/null

QT_QPA_PLATFORM=xcb \
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 \
  "$program" >"$out/program.log" 2>&1 &
pid=$!

status=0
/usr/bin/python3 "$here/screen-reader-walk.py" | tee "$out/walk.log" || status=$?
kill -TERM "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true

if command -v orca >/dev/null; then
  bash "$here/screen-reader-orca.sh" "$program" "$out/orca" "${VORIMO_ORCA_TASKS:-abc}" | tee "$out/orca.log" ||
    status=1
fi
exit "$status"
