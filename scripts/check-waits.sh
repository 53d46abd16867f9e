#!/usr/bin/env bash
# Fails when a test waits outside the suite's one limit (tests/support/WaitLimit.h): a bare
# QTRY_* (Qt's own 5 s), a qWaitForWindowActive / qWaitForWindowExposed without the limit, or a
# qWait / qWaitFor / qSleep of its own. Tests wait for states through
# waitUntil, VORIMO_TRY_VERIFY and VORIMO_TRY_COMPARE, which scale with VORIMO_WAIT_SCALE.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bad=$( (grep -rnE '\bQTRY_[A-Z0-9_]+\s*\(|\bq(Wait|WaitFor|Sleep)\s*\(' tests fuzz \
          --include='*.cpp' --include='*.h' | grep -v '^tests/support/WaitLimit\.h:'
        grep -rnE '\bqWaitForWindow(Active|Exposed)\s*\(' tests fuzz --include='*.cpp' --include='*.h' |
          grep -v 'waitLimitMs' ) || true)
if [ -n "$bad" ]; then
  printf 'check-waits: waits that do not pass the one limit of tests/support/WaitLimit.h:\n%s\n' "$bad" >&2
  exit 1
fi
echo "check-waits: every wait of the tests passes tests/support/WaitLimit.h"
