#!/usr/bin/env bash
# A Hard story read aloud for ten minutes through the browser host, end to end;
# prints the time from stop to results and the peak memory of the page and of
# the native side. Too long for the test command, so it lives here.
# LONG_READING_SECONDS shortens the reading; BUILD_DIR chooses the build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" chromium espeak-ng sox
export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1
"$root/scripts/npm-install-locked.sh" "$root/tests/e2e"
VOXWELL_BUILD_DIR=${BUILD_DIR:-$root/build} node "$root/bench/long-reading.mjs"
