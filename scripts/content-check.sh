#!/usr/bin/env bash
# Checks the learner-facing text banks under web/: every word must be in the
# en_US dictionary or in the reviewed exceptions list. Installs hunspell and the
# dictionary first when they are missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" hunspell hunspell-en-us
node "$root/tests/content/spelling.mjs"
