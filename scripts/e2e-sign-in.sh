#!/usr/bin/env bash
# Runs the sign-in end-to-end test against the identity-service emulator and
# the real account gateway. The emulator comes from the pinned npm package in
# tests/emulator and lives only as long as the test. BUILD_DIR chooses the
# build to test (default: build/); VOXWELL_GATEWAY may name the gateway
# program when it is not in that build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$root/build}
build_dir=$(cd "$build_dir" && pwd)

"$root/scripts/install-deps.sh" chromium fonts-liberation

if [ ! -e "$build_dir/voxwell" ]; then
  echo "e2e-sign-in: $build_dir/voxwell is missing; build first (scripts/build.sh)" >&2
  exit 1
fi
gateway=${VOXWELL_GATEWAY:-$build_dir/gateway/voxwell-gateway}
if [ ! -x "$gateway" ]; then
  echo "e2e-sign-in: the account gateway $gateway is not built; the account flows will be skipped" >&2
fi

export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1
# The emulator's command-line tool would otherwise look for news and updates online.
export CI=1 NO_UPDATE_NOTIFIER=1 npm_config_update_notifier=false
"$root/scripts/npm-install-locked.sh" "$root/tests/e2e"
"$root/scripts/npm-install-locked.sh" "$root/tests/emulator"

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

cd "$root/tests/emulator"
HOME=$home VOXWELL_BUILD_DIR=$build_dir VOXWELL_GATEWAY=$gateway \
  npx --no-install firebase emulators:exec --only auth --project demo-voxwell \
  "cd '$root/tests/e2e' && node --test --test-reporter=spec sign-in.test.mjs"
