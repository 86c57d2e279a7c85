#!/usr/bin/env bash
# Checks the learner-facing text banks under web/: every English word must be
# in the en_GB dictionary (British spelling, as Indian schools teach it) and
# every Hindi word in hi_IN, or in the reviewed exceptions lists, and every
# pronunciation practice entry must carry the sound it drills, as espeak-ng
# says it. Installs hunspell, the dictionaries and
# espeak-ng first when they are missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" hunspell hunspell-en-gb hunspell-hi espeak-ng
node "$root/tests/content/spelling.mjs"
node "$root/tests/content/hindi.mjs"
node "$root/tests/content/pronunciation.mjs"
