#!/usr/bin/env bash
# A Hard story read aloud for ten minutes, end to end, in both hosts: the
# browser host in headless Chromium and the desktop window under a virtual
# display. Prints the time from stop to results and the peak memory of the
# page and of the native side. Too long for the test command, so it lives here.
# LONG_READING_SECONDS shortens the reading; LONG_READING_MODEL recognises with
# another model (the browser host only); BUILD_DIR chooses the build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" chromium espeak-ng sox
export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1
"$root/scripts/npm-install-locked.sh" "$root/tests/e2e"
export VOXWELL_BUILD_DIR=${BUILD_DIR:-$root/build}
export VOXWELL_BINARY=$VOXWELL_BUILD_DIR/voxwell
node "$root/bench/long-reading.mjs"
source "$root/scripts/desktop-display.sh"
"${display_run[@]}" node "$root/bench/long-reading-desktop.mjs"
