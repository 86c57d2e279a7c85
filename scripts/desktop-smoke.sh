#!/usr/bin/env bash
# Smoke-tests the desktop window: WebKitWebDriver starts the real program under a
# virtual X display and drives it. Then prints the time from launch to the start
# page having loaded (median of VOXWELL_LAUNCH_RUNS launches, 5 by default).
# Needs a build (scripts/build.sh); installs what it needs to run if missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
binary=${VOXWELL_BINARY:-$root/build/voxwell}

packages=(
  xvfb xauth x11-utils webkit2gtk-driver
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad
)
command -v node >/dev/null 2>&1 || packages+=(nodejs)
"$root/scripts/install-deps.sh" "${packages[@]}"

if [ ! -x "$binary" ]; then
  echo "no program at $binary: build first (scripts/build.sh)" >&2
  exit 1
fi
export VOXWELL_BINARY=$binary

# A 24-bit screen: xvfb-run's default is 8-bit, which the web view draws badly.
# The search for a free display starts at a random number, as two runs starting
# together from the same number can end up sharing one display.
# The time limit only stops a hung run; nothing is asserted about speed.
in_display() {
  timeout "${VOXWELL_SMOKE_TIME_LIMIT:-600}" \
    xvfb-run -a -n $((100 + RANDOM % 900)) -s "-screen 0 1920x1080x24" "$@"
}
in_display node --test "$root/tests/desktop/smoke.mjs"
in_display node --test "$root/tests/desktop/interview.mjs"
in_display node "$root/tests/desktop/launch-time.mjs"
