#!/usr/bin/env bash
# Fails when an include runs back up the layers. Includes are rooted at src/, so the path says the
# layer:
# - src/data includes nothing from session/ or ui/, src/session nothing from ui/;
# - a folder of src/ui includes only from the folders before it in UI_ORDER, then the screens
#   (UI_SCREENS, side by side: one includes another only along a named edge), then the shell,
#   which builds the screens (no screen includes ui/shell: they reach the router through
#   ui/routing/RouterProvider.h);
# - plus the sideways edges named in UI_EDGES, each with its reason;
# - and no ui folders include each other, however far round.
# Usage: check-layering.sh [root]   (root holds src/; the checkout's own by default)
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root"

UI_ORDER="theme kit layout views blocks frame state charts tiles platform routing sheets tour"
UI_SCREENS="account home money loans group meetings documents members profile recon console splash"
UI_TOP="shell"
# from to: why the lower folder may reach the higher one (or one screen another).
UI_EDGES='
blocks state: state holds plain handles on the provider container (ViewRef, MoneyRef, BusyGuard) with no widget and nothing of src/ui in them; a block reads its data through them as the screens do
group meetings: the group screen lists the meetings and opens one (ui/meetings/OpenMeeting.h)
group documents: the group screen lists the documents and opens one (ui/documents/OpenDocument.h)
meetings documents: a meeting opens its minutes in the document viewer (ui/documents/OpenDocument.h)
'

include='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]'
bad=$( (grep -rnE "${include}(session|ui)/" src/data || true
        grep -rnE "${include}ui/" src/session || true) )
if [ -n "$bad" ]; then
  printf 'check-layering: includes that run back up the layers (data <- session <- ui):\n%s\n' "$bad" >&2
  exit 1
fi

# Every include from one folder of src/ui into another, as "file:line:from:to".
ui_includes=$( (grep -rnE "${include}ui/[^/\"<>]+/" src/ui || true) |
  sed -nE 's#^src/ui/([^/:]+)/([^:]*):([0-9]+):.*[<"]ui/([^/"<>]+)/.*#src/ui/\1/\2:\3:\1:\4#p' |
  awk -F: '$3 != $4')

folders=$(for dir in src/ui/*/; do [ -d "$dir" ] && basename "$dir"; done)
bad=$(awk -F: -v order="$UI_ORDER" -v screens="$UI_SCREENS" -v top="$UI_TOP" -v edges="$UI_EDGES" \
          -v folders="$folders" '
  BEGIN {
    n = split(order, o, " ")
    for (i = 1; i <= n; i++) rank[o[i]] = i
    split(screens, s, " ")
    for (i in s) { rank[s[i]] = n + 1; screen[s[i]] = 1 }
    rank[top] = n + 2
    split(edges, e, "\n")
    for (i in e) if (e[i] != "") { split(e[i], pair, /[ :]+/); edge[pair[1] " " pair[2]] = 1 }
    split(folders, f, "\n")
    for (i in f) if (f[i] != "" && !(f[i] in rank))
      printf "src/ui/%s: a folder in no place of the ui order: name it in UI_ORDER or UI_SCREENS\n", f[i]
  }
  {
    from = $3; to = $4; where = $1 ":" $2
    if (!(from in rank) || !(to in rank) || rank[to] < rank[from] || edge[from " " to]) next
    if (to == top)
      printf "%s: ui/%s includes ui/%s: nothing includes the shell (the screens reach the router through ui/routing/RouterProvider.h)\n", where, from, to
    else if (screen[from] && screen[to])
      printf "%s: ui/%s includes ui/%s: a screen includes another only along an edge named in UI_EDGES\n", where, from, to
    else
      printf "%s: ui/%s includes ui/%s, which comes after it in the order\n", where, from, to
  }' <<<"$ui_includes")
if [ -n "$bad" ]; then
  printf 'check-layering: includes that break the order of the ui folders (%s, then the screens, then %s):\n%s\n' \
    "${UI_ORDER// / < }" "$UI_TOP" "$bad" >&2
  exit 1
fi

# Named edges may not close a loop with the order or with each other. tsort names each loop's
# folders in order, each including the next.
loops=$(awk -F: '{ print $3, $4 }' <<<"$ui_includes" | sort -u | tsort 2>&1 >/dev/null || true)
if [ -n "$loops" ]; then
  awk -F: '
    NR == FNR { if (/contains a loop/) n++; else if (sub(/^tsort: /, "")) loop[n, ++size[n]] = $0; next }
    { by[$3 " " $4] = by[$3 " " $4] "\n  " $1 ":" $2 ": ui/" $3 " includes ui/" $4 }
    END {
      print "check-layering: ui folders that include each other:"
      for (l = 1; l <= n; l++) {
        ring = loop[l, 1]
        for (i = 2; i <= size[l]; i++) ring = ring " -> " loop[l, i]
        print ring " -> " loop[l, 1] ", by:"
        for (i = 1; i <= size[l]; i++) {
          next_one = i < size[l] ? loop[l, i + 1] : loop[l, 1]
          printf "%s\n", substr(by[loop[l, i] " " next_one], 2)
        }
      }
    }' <(printf '%s\n' "$loops") <(printf '%s\n' "$ui_includes") >&2
  exit 1
fi
echo "check-layering: src/data, src/session and every ui folder include only from the layers below them"
