#!/usr/bin/env bash
# Signs in inside the desktop window: WebKitWebDriver drives the real program
# under a virtual X display while the identity-service emulator (the pinned
# npm package in tests/emulator, alive only as long as the test) and the real
# account gateway answer it. BUILD_DIR chooses the build to test (default:
# build/); VOXWELL_GATEWAY may name the gateway program when it is not in
# that build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$root/build}
build_dir=$(cd "$build_dir" && pwd)

source "$root/scripts/desktop-display.sh"

if [ ! -x "$build_dir/voxwell" ]; then
  echo "desktop-sign-in: $build_dir/voxwell is missing; build first (scripts/build.sh)" >&2
  exit 1
fi
gateway=${VOXWELL_GATEWAY:-$build_dir/gateway/voxwell-gateway}
if [ ! -x "$gateway" ]; then
  echo "desktop-sign-in: the account gateway $gateway is not built; the sign-in tests will be skipped" >&2
fi

# The emulator's command-line tool would otherwise look for news and updates online.
export CI=1 NO_UPDATE_NOTIFIER=1 npm_config_update_notifier=false
"$root/scripts/npm-install-locked.sh" "$root/tests/emulator"

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

# The emulator runs its test command through a shell, hence the quoting.
# The time limit only stops a hung run.
cd "$root/tests/emulator"
HOME=$home VOXWELL_BUILD_DIR=$build_dir VOXWELL_GATEWAY=$gateway VOXWELL_BINARY=$build_dir/voxwell \
  timeout "${VOXWELL_SMOKE_TIME_LIMIT:-600}" \
  npx --no-install firebase emulators:exec --only auth --project demo-voxwell \
  "$(printf '%q ' "${display_run[@]}")node --test --test-reporter=spec '$root/tests/desktop/sign-in.mjs'"
