#!/usr/bin/env bash
# Fails when an include runs back up the layers: src/data may include nothing from session/ or
# ui/, src/session nothing from ui/, and no screen of src/ui from the shell above the screens (they
# reach the router through ui/routing). Includes are rooted at src/, so the path says the layer.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bad=$( (grep -rnE '^\s*#\s*include\s*[<"](session|ui)/' src/data || true
        grep -rnE '^\s*#\s*include\s*[<"]ui/' src/session || true
        grep -rnE '^\s*#\s*include\s*[<"]ui/shell/' src/ui --exclude-dir=shell || true) )
if [ -n "$bad" ]; then
  printf 'check-layering: includes that run back up the layers (data <- session <- ui <- ui/shell):\n%s\n' "$bad" >&2
  exit 1
fi
echo "check-layering: src/data, src/session and the screens include nothing from the layers above them"
