#!/usr/bin/env bash
# A blind treasurer's three tasks, by keyboard alone, with Debian's orca listening: what the
# reader says is the check (words it drops after a flood of events never appear in its log).
#   (a) record a contribution for a named member and hear the outcome;
#   (b) try to save one with an empty amount and hear what is wrong and where;
#   (c) open a loan's detail from the loans tab and hear its balance and minimum due.
#   screen-reader-orca.sh PROGRAM OUTDIR
# Run by screen-reader-walk.sh where orca is installed, inside its private session (Xvfb, D-Bus,
# accessibility bus); each task starts the program afresh with a fresh home and the demo group.
# Prints what orca said after each step; exits 1 when a task did not hear what it must.
set -euo pipefail
program=$1
out=$(mkdir -p "$2" && cd "$2" && pwd)
command -v orca >/dev/null || { echo "screen-reader-orca: orca is not installed: skipped"; exit 0; }
command -v xdotool >/dev/null || { echo "screen-reader-orca: no xdotool" >&2; exit 1; }

status=0
log=""
upto=0

said() {
  # The reader writes its log late: a harmless key makes it flush.
  sleep 1
  xdotool key shift 2>/dev/null || true
  sleep 0.7
  local lines
  lines=$(grep -n "SPEECH OUTPUT" "$log" 2>/dev/null | awk -F: -v n="$upto" '$1 > n' |
    sed -E "s/^[0-9]+:.*SPEECH OUTPUT: //; s/ *\{'established'.*\}\s*$//; s/^'(.*)'$/\1/; s/ +$//" |
    grep -vxE "(left shift|)" || true)
  upto=$(wc -l <"$log" 2>/dev/null || echo 0)
  [ -n "$lines" ] && echo "$lines" | sed 's/^/  said: /'
  heard+=$'\n'"$lines"
}

key() { xdotool key --delay 120 "$@"; sleep 0.8; }

# Starts the program and orca afresh, signs in to the demo group as treasurer and skips the tour.
start() {
  local name=$1
  local home="$out/$name-home"
  rm -rf "$home" "$out/$name-reader"
  mkdir -p "$home/.config" "$home/run" "$out/$name-reader/.config"
  chmod 700 "$home/run"
  HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
    XDG_CACHE_HOME="$home/.cache" QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    QT_ACCESSIBILITY=1 DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" \
    "$program" >"$out/$name-program.log" 2>&1 &
  app=$!
  log="$out/$name-reader.log"
  upto=0
  heard=""
  HOME="$out/$name-reader" XDG_CONFIG_HOME="$out/$name-reader/.config" \
    orca -d speech -d braille --debug-file "$log" >"$out/$name-orca.log" 2>&1 </dev/null &
  reader=$!
  sleep 4
  local win=""
  for _ in $(seq 100); do
    win=$(xdotool search --pid "$app" --onlyvisible 2>/dev/null | tail -n1 || true)
    [ -n "$win" ] && break
    sleep 0.1
  done
  [ -n "$win" ] && xdotool windowfocus "$win" 2>/dev/null || true
  sleep 2
  # Email, password, "Show password", "Sign in", "Continue with Google", "As treasurer".
  key Tab Tab Tab Tab Tab
  key Return
  sleep 5
  key Escape
  sleep 2
  said >/dev/null
}

stop() {
  kill "$reader" "$app" 2>/dev/null || true
  wait "$reader" "$app" 2>/dev/null || true
}

expect() {
  local what=$1
  if grep -qF -- "$what" <<<"$heard"; then
    echo "  heard: $what"
  else
    echo "  FAILED: never heard \"$what\""
    status=1
  fi
}

# From the home after the tour: the rail's five page tabs, the page's scroll area, its two figures,
# then "Record savings".
to_record_savings() { key Tab Tab Tab Tab Tab Tab Tab Tab Tab; }

echo "(a) record a contribution for a named member and hear the outcome"
start a
to_record_savings
key Return
sleep 2
said
# The sheet's heading, then "Member": Down chooses the first member, and orca names it.
key Tab
key Down
said
expect " · M001"
key Tab
xdotool type --delay 60 -- 1500
key Return
sleep 6
said
expect "Savings recorded."
stop

echo "(b) save one with an empty amount and hear what is wrong and where"
start b
to_record_savings
key Return
sleep 2
key Tab
key Down
key Tab
key ctrl+a BackSpace
key Return
sleep 3
said
expect "Amount"
expect "Enter an amount above zero"
stop

echo "(c) open a loan's detail from the loans tab and hear its balance and minimum due"
start c
# The rail's "Money"; its "Loans" tab; past the other tabs, the scroll area and the four filter
# chips to the first loan, a button named by its member, amount and state.
key Tab Tab Tab
key Return
sleep 3
key Tab
key Return
sleep 3
key Tab Tab Tab Tab Tab Tab Tab Tab Tab
said
key Return
sleep 4
said
# The window read out line by line (orca's flat review, Add on the keypad twice), as a blind
# user reads figures that take no focus.
key KP_Add KP_Add
sleep 8
said
expect "heading"
expect "Balance"
expect "Minimum"
stop

exit "$status"
