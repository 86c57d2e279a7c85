#!/usr/bin/env bash
# Checks the learner-facing text banks under web/: every word must be in the
# en_US dictionary or in the reviewed exceptions list, and every pronunciation
# practice entry must carry the sound it drills, as espeak-ng says it. Installs
# hunspell, the dictionary and espeak-ng first when they are missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" hunspell hunspell-en-us espeak-ng
node "$root/tests/content/spelling.mjs"
node "$root/tests/content/pronunciation.mjs"
