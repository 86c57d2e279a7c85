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

packages=(
  xvfb xauth x11-utils webkit2gtk-driver
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad
)
command -v node >/dev/null 2>&1 || packages+=(nodejs)
"$root/scripts/install-deps.sh" "${packages[@]}"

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

# A 24-bit screen, and a display search starting at a random number, as in
# scripts/desktop-smoke.sh. The time limit only stops a hung run.
display=$((100 + RANDOM % 900))
cd "$root/tests/emulator"
HOME=$home VOXWELL_BUILD_DIR=$build_dir VOXWELL_GATEWAY=$gateway VOXWELL_BINARY=$build_dir/voxwell \
  timeout "${VOXWELL_SMOKE_TIME_LIMIT:-600}" \
  npx --no-install firebase emulators:exec --only auth --project demo-voxwell \
  "xvfb-run -a -n $display -s '-screen 0 1920x1080x24' node --test --test-reporter=spec '$root/tests/desktop/sign-in.mjs'"
