#!/usr/bin/env bash
# Runs the UI scripts' tests: the real files under web/ loaded into jsdom by
# Node's test runner. Installs the pinned test packages first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/fetch-web-packages.sh"
"$root/scripts/npm-install-locked.sh" "$root/tests/ui"
cd "$root/tests/ui"
# Node runs one test file at a time on a two-core machine unless told otherwise;
# each file has its own page, so they can share the processors.
node --test --test-concurrency="$(nproc)"
