#!/usr/bin/env bash
# Installs the identity-service emulator (tests/emulator, exact versions from
# its lock file) for the sign-in tests. Does nothing when the installed set
# already matches the lock file, so several test scripts can call it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root/tests/emulator"
stamp=node_modules/.voxwell-lock
if [ -f "$stamp" ] && cmp -s "$stamp" package-lock.json; then
  exit 0
fi
npm ci --no-audit --no-fund --loglevel=error
cp package-lock.json "$stamp"
