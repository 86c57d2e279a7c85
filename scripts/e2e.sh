#!/usr/bin/env bash
# Runs the end-to-end tests: the built program, served by `voxwell serve`, driven
# in Debian's headless Chromium. Installs what they need first; safe to run again.
# BUILD_DIR chooses the build to test (default: build/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$root/build}
e2e_dir=$root/tests/e2e

packages=(chromium fonts-liberation espeak-ng)
"$root/scripts/install-deps.sh" "${packages[@]}"

node_major=$(node -p 'process.versions.node.split(".")[0]' 2>/dev/null || echo 0)
if [ "$node_major" -lt 20 ]; then
  echo "e2e: Node.js 20 or newer is needed (found: $(node --version 2>/dev/null || echo none))" >&2
  exit 1
fi

for needed in "$build_dir/voxwell" "$build_dir/test-models/fixed_text.bin"; do
  if [ ! -e "$needed" ]; then
    echo "e2e: $needed is missing; build first (scripts/build.sh)" >&2
    exit 1
  fi
done

# playwright-core never downloads a browser itself; the variable keeps it that way.
export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1
"$root/scripts/npm-install-locked.sh" "$e2e_dir"
cd "$e2e_dir"
# Most of a file's time is recordings playing in real time, which leaves the
# cores idle: one file more than there are cores runs at once (each has its own
# program, browser and folders). VOXWELL_E2E_CONCURRENCY=1 runs them one by one.
VOXWELL_BUILD_DIR=$build_dir node --test --test-reporter=spec \
  --test-concurrency="${VOXWELL_E2E_CONCURRENCY:-$(($(nproc) + 1))}"
