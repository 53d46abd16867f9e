#!/usr/bin/env bash
# Runs one command against a real Secret Service: inside a private D-Bus session, with a
# throw-away GNOME keyring unlocked by a random password and HOME in a temporary folder, so
# nothing of the user's own keyring is touched. Usage: with-keyring.sh <command> [args...]
set -euo pipefail

if [ $# -eq 0 ]; then
  echo "usage: $0 <command> [args...]" >&2
  exit 2
fi

if [ "${VORIMO_KEYRING_SESSION:-}" != 1 ]; then
  home="$(mktemp -d)"
  mkdir -m 700 "$home/run"
  status=0
  HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config" \
    XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/run" VORIMO_KEYRING_SESSION=1 \
    dbus-run-session -- bash "$0" "$@" || status=$?
  rm -rf "$home"
  exit "$status"
fi

# Inside the private session bus. --unlock reads the password on standard input and creates the
# login keyring with it. Its output goes to /dev/null: the daemon keeps that stream open, and
# clients find the keyring through the session bus anyway.
password="$(head -c 24 /dev/urandom | base64)"
printf '%s' "$password" | gnome-keyring-daemon --unlock --components=secrets --daemonize >/dev/null
VORIMO_TEST_KEYRING=1 "$@"
