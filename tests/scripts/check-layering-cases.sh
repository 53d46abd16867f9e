#!/usr/bin/env bash
# Runs scripts/check-layering.sh on small trees, one a case: each plants includes in a temporary
# src/ and says whether the check must pass, and what its failure must name.
set -euo pipefail
check="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-layering.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# name | the files planted, "path<included path" (or "path<the whole line", when it holds a "#")
# joined by ";" | 0 to pass, 1 to fail | a text the output must hold
cases='
the order kept|ui/kit/A.cpp<ui/theme/T.h;ui/tiles/W.cpp<ui/kit/A.h;ui/home/H.cpp<ui/tiles/W.h|0|include only from the layers below them
a folder includes itself|ui/kit/A.cpp<ui/kit/B.h|0|include only from the layers below them
the shell builds the screens and the tour|ui/shell/S.cpp<ui/home/H.h;ui/shell/R.cpp<ui/tour/T.h|0|include only from the layers below them
named edges|ui/group/G.cpp<ui/meetings/M.h;ui/meetings/M.cpp<ui/documents/D.h;ui/blocks/B.h<ui/state/V.h|0|include only from the layers below them
an upward include|ui/kit/A.cpp<ui/tiles/W.h|1|src/ui/kit/A.cpp:1: ui/kit includes ui/tiles, which comes after it in the order
an upward include in angle brackets|ui/views/V.cpp<#include <ui/routing/R.h>|1|src/ui/views/V.cpp:1: ui/views includes ui/routing
an indented include|ui/theme/T.h<  #  include "ui/kit/A.h"|1|src/ui/theme/T.h:1: ui/theme includes ui/kit
a layer includes a screen|ui/sheets/S.cpp<ui/money/M.h|1|src/ui/sheets/S.cpp:1: ui/sheets includes ui/money, which comes after it
a screen includes another along no edge|ui/documents/D.cpp<ui/group/G.h|1|src/ui/documents/D.cpp:1: ui/documents includes ui/group: a screen includes another only along an edge named
a screen includes the shell|ui/home/H.cpp<ui/shell/S.h|1|src/ui/home/H.cpp:1: ui/home includes ui/shell: nothing includes the shell
a loop through a named edge|ui/blocks/B.h<ui/state/V.h;ui/state/V.cpp<ui/blocks/B.h|1|blocks -> state -> blocks, by:
a folder in no place|ui/extras/E.cpp<ui/kit/A.h|1|src/ui/extras: a folder in no place of the ui order
data includes session|data/D.cpp<session/S.h|1|src/data/D.cpp:1:#include "session/S.h"
session includes ui|session/S.cpp<ui/kit/A.h|1|src/session/S.cpp:1:#include "ui/kit/A.h"
'

failed=0
while IFS='|' read -r name files expected names; do
  [ -n "$name" ] || continue
  tree="$work/tree"
  rm -rf "$tree"
  mkdir -p "$tree/src/data" "$tree/src/session" "$tree/src/ui"
  IFS=';' read -ra planted <<<"$files"
  for file in "${planted[@]}"; do
    path="$tree/src/${file%%<*}"
    line="${file#*<}"
    mkdir -p "$(dirname "$path")"
    case "$line" in
      *'#'*) printf '%s\n' "$line" >"$path" ;;
      *) printf '#include "%s"\n' "$line" >"$path" ;;
    esac
  done
  status=0
  bash "$check" "$tree" >"$work/out" 2>&1 || status=$?
  if [ "$status" != "$expected" ] || { [ -n "$names" ] && ! grep -qF -- "$names" "$work/out"; }; then
    printf 'FAIL: %s: exit %s (wanted %s)%s\n' "$name" "$status" "$expected" "${names:+, naming \"$names\"}"
    sed 's/^/  /' "$work/out"
    failed=1
  else
    printf 'PASS: %s\n' "$name"
  fi
done <<<"$cases"
exit "$failed"
