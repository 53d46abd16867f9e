#!/usr/bin/env bash
# Installs every Debian package that building, testing and running Vorimo needs.
# Idempotent: packages already present are skipped. Works as root or through sudo.
# Usage: install-deps.sh [extra-package ...]
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang-format mold
  qt6-base-dev qt6-base-dev-tools qt6-base-private-dev libxkbcommon-dev libgl-dev libqt6opengl6-dev
  libsqlitecpp-dev libsqlite3-dev
  nlohmann-json3-dev
  qcoro-qt6-dev
  qtkeychain-qt6-dev
  qt6-pdf-dev
  qt6-svg-dev qt6-image-formats-plugins
  qt6-httpserver-dev
  fonts-dejavu-core fonts-noto-color-emoji xvfb xauth x11-utils imagemagick
  gnome-keyring dbus dbus-x11 libsecret-tools
)
# Packages named on the command line are added: the extras of scripts that CI does not run
# (scripts/fuzz.sh, scripts/sanitize.sh, scripts/screen-reader-walk.sh: at-spi2-core,
# python3-pyatspi and xdotool).
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "install-deps: missing packages (${missing[*]}) and neither root nor sudo available" >&2
  exit 1
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
