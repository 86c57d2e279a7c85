#!/usr/bin/env bash
# Sets up a fresh machine, builds, and runs every test: the unit tests under ctest
# (the account gateway's over real loopback HTTP among them), the UI scripts in jsdom,
# the spelling of the content we write,
# the browser host end to end in headless Chromium, sign-in against the identity-service
# emulator and the real gateway, the desktop window under Xvfb (signing in too), the threaded analyses
# under ThreadSanitizer, then a short run of each fuzz target.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
(cd "$root/build" && ctest --output-on-failure -j"$(nproc)")
"$root/scripts/ui-tests.sh"
"$root/scripts/content-check.sh"
"$root/scripts/e2e.sh"
"$root/scripts/e2e-sign-in.sh"
"$root/scripts/desktop-smoke.sh"
"$root/scripts/desktop-sign-in.sh"
"$root/scripts/tsan.sh"
"$root/scripts/fuzz.sh" "${FUZZ_SECONDS:-20}"
