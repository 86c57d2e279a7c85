#!/usr/bin/env bash
# Sets up a fresh machine, builds, and runs every test: the unit tests under ctest
# (the account gateway's over real loopback HTTP among them), the UI scripts in jsdom,
# the spelling of the content we write,
# the browser host end to end in headless Chromium, sign-in against the identity-service
# emulator and the real gateway, the desktop window under Xvfb (signing in too), the threaded analyses
# under ThreadSanitizer, then a short run of each fuzz target. The College package is built
# from the same build, installed, run and removed again.
#
# Work that waits on the network or on clocks leaves cores idle, so some stages run
# in the background while others run: the test folders' npm packages download
# while the program compiles, and the ThreadSanitizer and fuzzing builds compile,
# at the lowest priority, while the browser and desktop tests play their recordings.
# Every stage's time is printed at the end.
#
# `scripts/test.sh --busy` runs only the stages that play recordings in real
# time (the browser host and the desktop window, signing in too), with one
# processor kept busy by another program throughout: a learner's computer is
# rarely idle, and what these tests check must hold there as well.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/stages.sh"

if [ "${1:-}" = --busy ]; then
  stage "packages (apt)" "$root/scripts/install-deps.sh"
  stage "build" "$root/scripts/build.sh"
  start_busy_processor
  stage "browser host end to end (one processor busy)" "$root/scripts/e2e.sh"
  stage "browser sign-in end to end (one processor busy)" "$root/scripts/e2e-sign-in.sh"
  stage "desktop window (one processor busy)" "$root/scripts/desktop-smoke.sh"
  stage "desktop window sign-in (one processor busy)" "$root/scripts/desktop-sign-in.sh"
  exit 0
fi

stage "packages (apt)" "$root/scripts/install-deps.sh"
start_stage "npm packages of the test folders" bash -c '
  for folder in tests/ui tests/e2e tests/emulator; do "$0/scripts/npm-install-locked.sh" "$0/$folder"; done' "$root"
stage "build" "$root/scripts/build.sh"
stage "unit tests (ctest)" bash -c 'cd "$0/build" && ctest --output-on-failure -j"$(nproc)"' "$root"
start_idle_stage "ThreadSanitizer build" "$root/scripts/tsan.sh" --build-only
start_idle_stage "fuzzing build" "$root/scripts/fuzz.sh" --build-only
finish_stage "npm packages of the test folders"
stage "UI scripts (jsdom)" "$root/scripts/ui-tests.sh"
stage "content spelling" "$root/scripts/content-check.sh"
stage "browser host end to end" "$root/scripts/e2e.sh"
stage "browser sign-in end to end" "$root/scripts/e2e-sign-in.sh"
stage "desktop window" "$root/scripts/desktop-smoke.sh"
stage "desktop window sign-in" "$root/scripts/desktop-sign-in.sh"
stage "Debian package: install, run, remove" "$root/scripts/package-test.sh"
finish_stage "ThreadSanitizer build"
stage "ThreadSanitizer" "$root/scripts/tsan.sh" --test-only
finish_stage "fuzzing build"
stage "fuzzing" "$root/scripts/fuzz.sh" --run-only "${FUZZ_SECONDS:-20}"
