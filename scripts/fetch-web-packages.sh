#!/usr/bin/env bash
# Installs the front-end packages the UI ships (web-packages/, exact versions
# from the committed lock file) so the build can copy their files into the UI
# file table.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/npm-install-locked.sh" "$root/web-packages"
