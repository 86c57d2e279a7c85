#!/usr/bin/env bash
# Installs the npm packages of one folder at the exact versions of its
# committed lock file. Does nothing when the installed set already matches the
# lock file, so several scripts can ask for the same folder.
# Usage: npm-install-locked.sh FOLDER
set -euo pipefail
cd "$1"
stamp=node_modules/.voxwell-lock
if [ -f "$stamp" ] && cmp -s "$stamp" package-lock.json; then
  exit 0
fi
npm ci --no-audit --no-fund --loglevel=error
cp package-lock.json "$stamp"
