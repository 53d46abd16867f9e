#!/usr/bin/env bash
# A blind treasurer's three tasks, by keyboard alone, with Debian's orca listening: what the
# reader says is the check (words it drops after a flood of events never appear in its log).
#   (a) record a contribution for a named member and hear the outcome;
#   (b) try to save one with an empty amount and hear what is wrong and where;
#   (c) open a loan's detail from the loans tab and hear its balance and minimum due.
#   screen-reader-orca.sh PROGRAM OUTDIR [TASKS]     (TASKS: the letters to run, "abc" by default)
# More by choice: (d) ten saves from a member's record and (e) ten repayments, each of whose
# outcomes must be heard; (f) the sign-in password field, a refused sign-in's banner and the
# password to correct; (g) a repayment's prefilled amount; (h) a claim rejected without a reason;
# (p) the date picker's month turned by Page Up, and the picker closed; (q) five days picked by
# Return, each heard in its field, and Page Down past the last month told; (r) on the stand-in
# server (stand-in-server.sh, started by the task from PROGRAM's build), signed in as its
# treasurer: a member's status menu opens on the member's mark, heard, and Return at once marks
# it, heard with its fine; another member marked by the arrows, the register saved, the focus kept
# on it; (s) the Member list of "Record savings" opened by Down and walked row by row, a member
# chosen in it; (n) a sheet's title and a picked day said once, Return on a tab pill heard, a
# list's end told; (x) the recon screen: an export told by its file's name, the same file
# imported, and the report and the device card read stop by stop.
# Run by screen-reader-walk.sh where orca is installed, inside its private session (Xvfb, D-Bus,
# accessibility bus); each task starts the program afresh with a fresh home and the demo group
# (task r with the stand-in's group).
# The keys find their way by what orca says (Tab until it names the control), not by counting
# stops, so a change of Tab order moves nobody to the wrong control unheard.
# Prints what orca said after each step; exits 1 when a task did not hear what it must.
set -euo pipefail
program=$1
out=$(mkdir -p "$2" && cd "$2" && pwd)
tasks=${3:-abc}
command -v orca >/dev/null || { echo "screen-reader-orca: orca is not installed: skipped"; exit 0; }
command -v xdotool >/dev/null || { echo "screen-reader-orca: no xdotool" >&2; exit 1; }

status=0
log=""
upto=0
heard=""
last=""

# The reader's spoken lines since the last call. It writes its log late and, under load, speaks
# a focus change well after the key: a harmless key makes it flush, and the wait lasts until it
# said more than key names and then went quiet (or a few seconds passed).
said() {
  local size=-1 now fresh quiet=0
  sleep 0.6
  for _ in $(seq 14); do
    xdotool key shift 2>/dev/null || true
    sleep 0.5
    now=$(wc -l <"$log" 2>/dev/null || echo 0)
    fresh=$(spoken | grep -vxE "$echoes" || true)
    if [ "$now" = "$size" ]; then quiet=$((quiet + 1)); else quiet=0; fi
    [ -n "$fresh" ] && [ "$quiet" -ge 2 ] && break
    size=$now
  done
  # Up to a line count taken first: what orca writes meanwhile is for the next call.
  now=$(wc -l <"$log" 2>/dev/null || echo 0)
  last=$(spoken "$now")
  upto=$now
  if [ -n "$last" ]; then echo "$last" | sed 's/^/  said: /'; fi
  heard+=$'\n'"$last"
}

# What the reader said since the last said() (up to line $1, if given), one line each, its own
# key echo of shift left out.
spoken() {
  grep -n "SPEECH OUTPUT" "$log" 2>/dev/null | awk -F: -v n="$upto" -v m="${1:-}" '$1 > n && (m == "" || $1 <= m)' |
    sed -E "s/^[0-9]+:.*SPEECH OUTPUT: //; s/ *\{'established'.*\}\s*$//; s/^'(.*)'$/\1/; s/ +$//" |
    grep -vxE "(left shift|)" || true
}

# The reader's echo of a key, which says nothing of where the focus is.
echoes="(tab|return|escape|backspace|space|down|up|left control|[0-9]|checked|not checked)"

key() { xdotool key --delay 120 "$@"; sleep 0.8; }

# Presses KEY until orca says TEXT, at most MAX times; fails the task when it never does.
seek() {
  local press=$1 what=$2 max=${3:-30}
  for _ in $(seq "$max"); do
    key "$press"
    said
    if grep -qF -- "$what" <<<"$last"; then return 0; fi
  done
  echo "  FAILED: $press never reached \"$what\""
  status=1
  return 1
}

# A seek the task can do without (it finds its way, or its own checks judge): a miss fails no run.
try_seek() {
  local kept=$status
  seek "$@" || true
  status=$kept
}

# Starts the program and orca afresh, on the sign-in screen.
start_program() {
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
  said >/dev/null
}

# Starts the program afresh (start_program), signs in to the demo group as treasurer and skips
# the tour.
start() {
  start_program "$1"
  try_seek Tab "As treasurer" 8 >/dev/null
  key Return
  # The first-run tour, once orca has told of it; then to the rail's first page tab, where every
  # task sets out.
  heard=""
  for _ in $(seq 10); do
    said >/dev/null
    grep -qF "App tour dialog" <<<"$heard" && break
  done
  key Escape
  said >/dev/null
  if ! grep -qF "Home page tab" <<<"$last"; then try_seek Tab "Home page tab" 40 >/dev/null; fi
  heard=""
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

# From the rail's "Home": past the other page tabs and the home's two figures to "Record savings".
open_record_savings() {
  seek Tab "Record savings push button" 10 || return 0
  key Return
  sleep 2
  said
}

task_a() {
  echo "(a) record a contribution for a named member and hear the outcome"
  start a
  open_record_savings
  # The sheet's heading, then "Member": Down opens its list on the first member, orca names it,
  # and Return chooses it.
  try_seek Tab "Member combo box" 3
  key Down
  said
  expect " · M001"
  key Return
  said >/dev/null
  try_seek Tab "Amount text" 3
  key ctrl+a BackSpace
  said >/dev/null
  heard=""
  xdotool type --delay 60 -- 2500
  said
  expect "2"
  # Read back whole: away and back, the field says what it holds.
  key Tab
  said >/dev/null
  heard=""
  key shift+Tab
  said
  expect "2500"
  heard=""
  key Return
  sleep 6
  said
  expect "Savings recorded."
  stop
}

task_b() {
  echo "(b) save one with an empty amount and hear what is wrong and where"
  start b
  open_record_savings
  try_seek Tab "Member combo box" 3
  key Down Return
  try_seek Tab "Amount text" 3
  key ctrl+a BackSpace
  said >/dev/null
  # What is wrong and where, heard after the refused save itself.
  heard=""
  key Return
  sleep 3
  said
  expect "Amount"
  expect "Enter an amount above zero"
  stop
}

task_c() {
  echo "(c) open a loan's detail from the loans tab and hear its balance and minimum due"
  start c
  # The rail's "Money", its "Loans" tab, then the first loan (a button named by its member,
  # balance and state).
  try_seek Tab "Money page tab" 4
  key Return
  sleep 3
  said
  try_seek Tab "Loans page tab" 4
  key Return
  sleep 3
  said
  try_seek Tab "balance" 12
  key Return
  sleep 4
  said
  expect "heading"
  # The detail's figures, each a stop of the Tab order named by its label and amount.
  try_seek Tab "Minimum" 8
  expect "Balance"
  expect "Minimum"
  stop
}

# Outcomes heard every time: ten saves from a member's record, each told "Savings recorded.".
task_d() {
  echo "(d) ten saves from a member's record, each heard"
  start d
  try_seek Tab "Members page tab" 3
  key Return
  sleep 3
  said
  try_seek Tab "Achieng Atieno Otieno" 20
  key Return
  sleep 3
  said
  expect "Achieng Atieno Otieno heading"
  try_seek Tab "Record savings push button" 20
  local heardCount=0
  for try in $(seq 10); do
    heard=""
    key Return
    said >/dev/null
    grep -qF "Record savings dialog" <<<"$heard" || said >/dev/null
    # The sheet must have opened from the focus left on "Record savings", else the place is lost.
    grep -qF "Record savings dialog" <<<"$heard" || break
    seek Tab "Amount text" 4 >/dev/null || break
    key ctrl+a BackSpace
    xdotool type --delay 60 -- "$((100 + try))"
    heard=""
    key Return
    said
    for _ in 1 2 3; do grep -qF "Savings recorded." <<<"$heard" && break; said; done
    if grep -qF "Savings recorded." <<<"$heard"; then heardCount=$((heardCount + 1)); fi
  done
  echo "  heard \"Savings recorded.\" after $heardCount of 10 saves"
  [ "$heardCount" = 10 ] || status=1
  stop
}

# Ten repayments from a loan's detail, each told "Repayment recorded.".
task_e() {
  echo "(e) ten repayments from a loan's detail, each heard"
  start e
  try_seek Tab "Money page tab" 4
  key Return
  sleep 3
  try_seek Tab "Loans page tab" 4
  key Return
  sleep 3
  try_seek Tab "balance" 12
  key Return
  sleep 4
  said
  try_seek Tab "Repayment push button" 8
  local heardCount=0
  for try in $(seq 10); do
    heard=""
    key Return
    said >/dev/null
    grep -qF "dialog" <<<"$heard" || said >/dev/null
    grep -qF "dialog" <<<"$heard" || break
    seek Tab "Amount text" 4 >/dev/null || break
    key ctrl+a BackSpace
    xdotool type --delay 60 -- "$((100 + try))"
    heard=""
    key Return
    said
    for _ in 1 2 3; do grep -qF "Repayment recorded." <<<"$heard" && break; said; done
    if grep -qF "Repayment recorded." <<<"$heard"; then heardCount=$((heardCount + 1)); fi
    # The detail is rebuilt with the new balance: back to its "Repayment" button.
    grep -qF "Repayment push button" <<<"$heard" || seek Tab "Repayment push button" 8 >/dev/null || break
  done
  echo "  heard \"Repayment recorded.\" after $heardCount of 10 repayments"
  [ "$heardCount" = 10 ] || status=1
  stop
}

# The sign-in screen: the password field says its label and that it is one (nothing of what it
# holds), and a refused sign-in's banner is heard.
task_f() {
  echo "(f) the sign-in password field, and a refused sign-in"
  start_program f
  grep -qF "Email text" <<<"$last" || try_seek Tab "Email text" 6
  xdotool type --delay 60 -- "M005@umoja.chama"
  heard=""
  key Tab
  said
  expect "Password password text"
  xdotool type --delay 60 -- "Wrong1234"
  said >/dev/null
  heard=""
  key Return
  sleep 3
  said
  for _ in 1 2; do grep -qF "notification" <<<"$heard" && break; said; done
  expect "notification"
  if grep -qF "Wrong1234" <<<"$heard"; then echo "  FAILED: the password was read out"; status=1; fi
  # The focus is back on the password, where the fix is typed (a quick refusal leaves orca where
  # it was, so it says nothing of the field again: the typed keys echo as hidden characters);
  # Shift+Tab reaches the email.
  heard=""
  key ctrl+a BackSpace
  xdotool type --delay 60 -- "Better1234"
  said
  expect "●"
  heard=""
  key shift+Tab
  said
  expect "Email text"
  stop
}

# A repayment from a loan's detail: the sheet's amount, prefilled, is heard whole before saving.
task_g() {
  echo "(g) record a repayment and hear the prefilled amount whole before saving"
  start g
  try_seek Tab "Money page tab" 4
  key Return
  sleep 3
  try_seek Tab "Loans page tab" 4
  key Return
  sleep 3
  try_seek Tab "balance" 12
  key Return
  sleep 4
  said
  try_seek Tab "Repayment push button" 8
  heard=""
  key Return
  said
  try_seek Tab "Amount text" 4
  expect "Amount text"
  heard=""
  key Return
  sleep 4
  said
  for _ in 1 2 3; do grep -qF "Repayment recorded." <<<"$heard" && break; said; done
  expect "Repayment recorded."
  stop
}

# A welfare claim rejected without a reason: what is decided is heard on the button, and the
# refusal is heard in the reason field.
task_h() {
  echo "(h) reject a claim without a reason and hear why nothing happened"
  start h
  try_seek Tab "Group page tab" 5
  key Return
  sleep 3
  said
  try_seek Tab "Welfare page tab" 6
  key Return
  sleep 3
  said
  seek Tab "Reject" 20 || { stop; return; }
  expect "5,000"
  heard=""
  key Return
  sleep 2
  said
  expect "Reason"
  seek Tab "Reject push button" 4 || { stop; return; }
  heard=""
  key Return
  sleep 3
  said
  expect "A reason is required"
  stop
}

# The date picker of a sheet: Page Up turns the month under the same day (heard), and closing
# it gives the focus back to the date field without the sheet's introduction read again.
task_p() {
  echo "(p) turn the date picker's month by Page Up and close it"
  start p
  open_record_savings
  seek Tab "Paid on" 6 || { stop; return; }
  heard=""
  key space
  sleep 2
  said
  expect "Select date dialog"
  heard=""
  key Page_Up
  sleep 2
  said
  for _ in 1 2; do grep -qF "notification" <<<"$heard" && break; said; done
  expect "notification"
  heard=""
  key Escape
  sleep 2
  said
  expect "Paid on"
  if grep -qF "A monthly contribution" <<<"$heard"; then
    echo "  FAILED: the sheet's introduction was read again"
    status=1
  fi
  stop
}

# Five days picked in a sheet's date picker by Return: each time the day picked is heard once the
# field shows it (the picker's nodes stay until the reader has read the field). Then Page Down in
# the last month, which holds today, is told to lead nowhere.
task_q() {
  echo "(q) pick a day by Return five times, each heard in its field; Page Down past the last month"
  start q
  open_record_savings
  seek Tab "Paid on" 6 || { stop; return; }
  local n day
  for n in 1 2 3 4 5; do
    key space
    sleep 2
    said >/dev/null
    key Left
    sleep 1
    said >/dev/null
    day=$(date -d "-$n day" "+%-d %b %Y")
    heard=""
    key Return
    sleep 2
    said
    for _ in 1 2; do grep -qF "$day" <<<"$heard" && break; said; done
    expect "$day"
  done
  key space
  sleep 2
  said >/dev/null
  # The day picked may lie in the month before the last: the first Page Down may turn to it.
  key Page_Down
  sleep 2
  said >/dev/null
  heard=""
  key Page_Down
  sleep 2
  said
  for _ in 1 2; do grep -qF "No later month" <<<"$heard" && break; said; done
  expect "No later month"
  key Escape
  stop
}

# The stand-in server of PROGRAM's build (VORIMO_STAND_IN_BUILD: another test build's), in the
# background; its address and sign-in read from what it prints.
stand_in=""
stand_in_login=""
stand_in_password=""
start_stand_in() {
  local build
  build=${VORIMO_STAND_IN_BUILD:-$(cd "$(dirname "$program")/../.." && pwd)}
  VORIMO_BUILD_JOBS=2 bash "$(dirname "$0")/stand-in-server.sh" "$build" >"$out/stand-in.log" 2>"$out/stand-in-build.log" &
  stand_in=$!
  for _ in $(seq 600); do
    grep -q "^Sign in as" "$out/stand-in.log" 2>/dev/null && break
    kill -0 "$stand_in" 2>/dev/null || break
    sleep 0.2
  done
  stand_in_login=$(sed -n 's/^Sign in as \(\S*\) with the password .*/\1/p' "$out/stand-in.log")
  stand_in_password=$(sed -n 's/^Sign in as \S* with the password \(\S*\)$/\1/p' "$out/stand-in.log")
  if [ -z "$stand_in_login" ]; then
    echo "  FAILED: the stand-in server did not start (see $out/stand-in-build.log)"
    tail -n 3 "$out/stand-in-build.log" | sed 's/^/    /'
    status=1
    return 1
  fi
  head -n 2 "$out/stand-in.log" | sed 's/^/  /'
}

stop_stand_in() {
  [ -n "$stand_in" ] && kill "$stand_in" 2>/dev/null || true
  wait "$stand_in" 2>/dev/null || true
  stand_in=""
}

# The attendance register by keys on the stand-in server: a member's status menu opens on the
# member's mark, heard, and Return at once marks it, heard with its fine; an unmarked member's
# opens on "Present", and each choice is heard as the arrows reach it; after Save the focus is
# still on the register, never thrown to Back.
task_r() {
  echo "(r) on the stand-in server: Return right after opening a member's status menu marks it, heard with its fine; save and stay on the register"
  start_stand_in || return 0
  # A session kept by an earlier task would open a group at once: from the sign-in screen.
  secret-tool clear server Vorimo 2>/dev/null || true
  start_program r
  grep -qF "Email text" <<<"$last" || try_seek Tab "Email text" 6
  xdotool type --delay 60 -- "$stand_in_login"
  key Tab
  xdotool type --delay 60 -- "$stand_in_password"
  said >/dev/null
  heard=""
  key Return
  sleep 3
  for _ in $(seq 10); do
    said >/dev/null
    grep -qF "App tour dialog" <<<"$heard" && break
  done
  if grep -qF "App tour dialog" <<<"$heard"; then key Escape; said >/dev/null; fi
  if ! grep -qF "Home page tab" <<<"$last"; then try_seek Tab "Home page tab" 40 >/dev/null; fi
  try_seek Tab "Group page tab" 6
  key Return
  sleep 3
  said
  seek Tab "meeting, " 16 || { stop; stop_stand_in; return; }
  key Return
  sleep 4
  said
  # Peter Otieno came late: his menu opens on his mark, and Return at once keeps it.
  seek Tab "Attendance of Peter Otieno" 24 || { stop; stop_stand_in; return; }
  heard=""
  key Return
  sleep 2
  said
  expect "Late, fined KES 100"
  heard=""
  key Return
  sleep 2
  said
  expect "Attendance of Peter Otieno: Late, fined KES 100"
  # Mary Akinyi Odhiambo is not marked: her menu opens on "Present"; Down through the choices
  # until the fined one, each heard.
  seek Tab "Attendance of Mary Akinyi Odhiambo" 4 || { stop; stop_stand_in; return; }
  heard=""
  key Return
  sleep 2
  said
  expect "Present"
  heard=""
  seek Down "Absent" 4 || { stop; stop_stand_in; return; }
  expect "fined KES 200"
  heard=""
  key Return
  sleep 2
  said
  expect "Attendance of Mary Akinyi Odhiambo: Absent, fined KES 200"
  seek Tab "Save attendance" 40 || { stop; stop_stand_in; return; }
  heard=""
  key Return
  sleep 4
  said
  said
  expect "Attendance saved."
  # The next Tab goes on along the register: neither Back nor the bar's menu.
  heard=""
  key Tab
  sleep 2
  said
  if grep -qE "^(Back|More)" <<<"$last"; then
    echo "  FAILED: after Save the focus went to the top bar"
    status=1
  else
    echo "  kept: the focus stayed on the register"
  fi
  stop
  stop_stand_in
}

# Xvfb has no window manager to give the window back its keyboard when a file dialog closes.
refocus_window() {
  local w
  w=$(xdotool search --pid "$app" --onlyvisible 2>/dev/null | head -n1 || true)
  [ -n "$w" ] && xdotool windowfocus "$w" 2>/dev/null || true
}

# Presses the focused Export or Import button and answers its file dialog with the name `$1`. The
# dialog's name field holds the offered name: a name of our own in its place.
exchange_file_dialog() {
  key Return
  sleep 3
  said
  key ctrl+a
  xdotool type --delay 30 -- "$1"
  heard=""
  key Return
  sleep 2
  refocus_window
  sleep 3
  said
  said
}

# The reconciliation by ear: the export's end, then the comparison with the exported file, each
# figure of the report and of the device card a stop of its own.
task_x() {
  echo "(x) export and import an exchange file on the recon screen, hear the report and the device card"
  start x
  # A short name, in the folder both dialogs open in: each typed key is echoed.
  local file="x$RANDOM.json"
  try_seek Tab "Profile page tab" 8
  key Return
  sleep 3
  said
  seek Tab "App recon & sync" 30 || { stop; return; }
  key Return
  sleep 4
  said
  seek Tab "Export push button" 30 || { stop; return; }
  exchange_file_dialog "$file"
  expect "Exchange file exported: lumeko-"
  seek Tab "Import push button" 8 || { stop; return; }
  exchange_file_dialog "$file"
  expect "The file has nothing this device is missing."
  # On from Import: the report's heading, its three figures, the at-par line and each kind.
  heard=""
  try_seek Tab "Only here" 12
  try_seek Tab "Different" 6
  try_seek Tab "At par" 4
  try_seek Tab "Savings" 6
  expect "This device and $file"
  expect "Only there"
  expect "here "
  # Round to the top: the device card's figures and the server card's state.
  heard=""
  try_seek Tab "Sync paused" 40
  expect "This device"
  expect "Members"
  stop
}

# A member chosen from the Member list by keys: Down on the closed field opens the list on its
# first row and changes nothing, each row is heard as it is reached, Escape leaves the field
# empty, and only Return in the list chooses; the window is never named on the way.
task_s() {
  echo "(s) open the Member list by Down, hear its rows, leave it, then choose the second member"
  start s
  open_record_savings
  seek Tab "Member combo box" 3 || { stop; return; }
  heard=""
  key Down
  said
  expect " · M001"
  heard=""
  key Down
  said
  expect " · M002"
  heard=""
  key Escape
  said
  heard=""
  key Tab
  said >/dev/null
  key shift+Tab
  said
  expect "Member combo box"
  heard=""
  key Return
  said
  expect " · M001"
  key Down
  said
  heard=""
  key Return
  said
  key Tab
  said >/dev/null
  heard=""
  key shift+Tab
  said
  expect " · M002"
  stop
}

# Said once, and nothing left unsaid: the sheet's title heard once as it opens, a picked day heard
# once in its field and, after Escape from the picker, the field read as it stands and no more; on
# the money screen Return on a tab pill not yet selected selects it and is heard so, and Down past
# a month's last saving tells the list's end.
task_n() {
  echo "(n) a sheet's title and a picked day said once; Return on a tab pill; Down past a list's end"
  start n
  seek Tab "Record savings push button" 10 || { stop; return; }
  heard=""
  key Return
  sleep 2
  said
  said
  local times
  times=$(grep -oF "Record savings" <<<"$heard" | wc -l)
  if [ "$times" -gt 1 ]; then
    echo "  FAILED: the sheet's title was said $times times"
    status=1
  else
    echo "  once: the sheet's title"
  fi
  seek Tab "Paid on" 6 || { stop; return; }
  key space
  sleep 2
  said >/dev/null
  key Left
  sleep 1
  said >/dev/null
  local day
  day=$(date -d "-1 day" "+%-d %b %Y")
  heard=""
  key Return
  sleep 2
  said
  said
  times=$(grep -oF "$day" <<<"$heard" | wc -l)
  if [ "$times" -ne 1 ]; then
    echo "  FAILED: the day picked was said $times times"
    status=1
  else
    echo "  once: $day"
  fi
  key space
  sleep 2
  said >/dev/null
  heard=""
  key Escape
  sleep 2
  said
  said
  # Back on the field, which is read as it stands: nothing is told besides.
  if grep -qF "notification" <<<"$heard"; then
    echo "  FAILED: Escape from the picker told the day again"
    status=1
  else
    echo "  kept: Escape told nothing new"
  fi
  key Escape
  sleep 2
  said >/dev/null
  try_seek shift+Tab "Money page tab" 12
  key Return
  sleep 3
  said
  seek Tab "Loans page tab" 6 || { stop; return; }
  heard=""
  key Return
  sleep 3
  said
  said
  expect "selected"
  seek shift+Tab "Savings page tab" 4 || { stop; return; }
  key Return
  sleep 3
  said >/dev/null
  seek Tab "list." 12 || { stop; return; }
  key End
  sleep 2
  said
  heard=""
  key Down
  sleep 2
  said
  expect "End of the list"
  stop
}

# The sign-in check first: a sign-in by another task leaves a session in the keychain.
for task in f a b c d e g h p q r s n x; do
  if [[ $tasks == *$task* ]]; then "task_$task"; fi
done
exit "$status"
