#!/usr/bin/env bash
# Smoke-tests the desktop window: WebKitWebDriver starts the real program under a
# virtual X display and drives it. Then prints the time from launch to the start
# page having loaded (median of VOXWELL_LAUNCH_RUNS launches, 5 by default).
# Needs a build (scripts/build.sh); installs what it needs to run if missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
binary=${VOXWELL_BINARY:-$root/build/voxwell}

source "$root/scripts/desktop-display.sh"

if [ ! -x "$binary" ]; then
  echo "no program at $binary: build first (scripts/build.sh)" >&2
  exit 1
fi
export VOXWELL_BINARY=$binary

# The time limit only stops a hung run; nothing is asserted about speed.
in_display() {
  timeout "${VOXWELL_SMOKE_TIME_LIMIT:-600}" "${display_run[@]}" "$@"
}
in_display node --test "$root/tests/desktop/smoke.mjs"
in_display node --test "$root/tests/desktop/interview.mjs"
in_display node --test "$root/tests/desktop/jam.mjs"
in_display node --test "$root/tests/desktop/word-games.mjs"
in_display node --test "$root/tests/desktop/device-profiles.mjs"
in_display node "$root/tests/desktop/launch-time.mjs"
