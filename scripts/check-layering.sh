#!/usr/bin/env bash
# Fails when an include runs back up the layers: src/data may include nothing from session/ or
# ui/, src/session nothing from ui/. Includes are rooted at src/, so the path says the layer.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bad=$( (grep -rnE '^\s*#\s*include\s*[<"](session|ui)/' src/data || true
        grep -rnE '^\s*#\s*include\s*[<"]ui/' src/session || true) )
if [ -n "$bad" ]; then
  printf 'check-layering: includes that run back up the layers (data <- session <- ui):\n%s\n' "$bad" >&2
  exit 1
fi
echo "check-layering: src/data and src/session include nothing from the layers above them"
