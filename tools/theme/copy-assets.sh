#!/usr/bin/env bash
# Copies the font and icon assets from the pinned npm packages into assets/, run by hand after
# `npm ci` here. The icon fonts ship as WOFF2 only; Windows' font back ends do not load WOFF,
# so they are converted to TTF with woff2_decompress (Debian package woff2).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
mods="$here/node_modules"
command -v woff2_decompress >/dev/null || { echo "copy-assets: install the Debian package woff2" >&2; exit 1; }

fonts="$root/assets/fonts"
mkdir -p "$fonts"
for weight in 400Regular 500Medium 600SemiBold 700Bold 800ExtraBold; do
  cp "$mods/@expo-google-fonts/maven-pro/$weight/MavenPro_$weight.ttf" "$fonts/"
done
cp "$mods/@expo-google-fonts/maven-pro/LICENSE_FONT" "$fonts/OFL.txt"

icons="$root/assets/icons"
mkdir -p "$icons"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for set in material-icons-round material-icons-outlined; do
  cp "$mods/material-icons/iconfont/$set.woff2" "$work/"
  woff2_decompress "$work/$set.woff2"
  cp "$work/$set.ttf" "$icons/"
done
cp "$mods/material-icons/LICENSE" "$icons/LICENSE.txt"
echo "copy-assets: done"
