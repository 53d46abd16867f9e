#!/usr/bin/env bash
# Fails when a C++ source of ours differs from what clang-format makes of it.
# One clang-format run over all files (a run a file spends most of its time starting up).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
mapfile -t files < <(git ls-files -co --exclude-standard -- '*.cpp' '*.h' | grep -v '^build/' || true)
existing=()
for f in "${files[@]}"; do [ -f "$f" ] && existing+=("$f"); done
[ ${#existing[@]} -eq 0 ] && exit 0
report="$(printf '%s\0' "${existing[@]}" |
  xargs -0 clang-format --style=file --dry-run -Werror --ferror-limit=1 2>&1 >/dev/null || true)"
mapfile -t bad < <(printf '%s\n' "$report" | sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)
if [ ${#bad[@]} -ne 0 ]; then
  printf 'check-format: not formatted (run scripts/format.sh):\n' >&2
  printf '  %s\n' "${bad[@]}" >&2
  exit 1
fi
if [ -n "$report" ]; then
  printf 'check-format: clang-format failed:\n%s\n' "$report" >&2
  exit 1
fi
echo "check-format: ${#existing[@]} files formatted"
