#!/usr/bin/env bash
# Downloads the English speech model and installs it only when its SHA-1 matches
# the one pinned here: ggml-base.en.bin, the recogniser's unquantised English
# base model, whose checksum the pinned recogniser source publishes in its
# models/README.md. Needs internet access; a download that breaks off is resumed
# by the next run. The program itself offers the same download when an analysis
# finds no model.
#
#   scripts/download-model.sh [--url URL] [--sha1 HEX] [DEST_DIR]
#
# DEST_DIR defaults to models/ in the source tree, where development builds
# look. --url and --sha1 name a mirror and the checksum of the file it serves.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
file=ggml-base.en.bin
url="https://huggingface.co/ggerganov/whisper.cpp/resolve/main/$file"
sha1=137c40403d78fd54d454da0f9bd998f78703390c
dest="$root/models"

while [ $# -gt 0 ]; do
  case "$1" in
    --url) url=${2:?--url needs a value}; shift 2 ;;
    --sha1) sha1=${2:?--sha1 needs a value}; shift 2 ;;
    -h|--help) sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "download-model: unknown option $1" >&2; exit 2 ;;
    *) dest=$1; shift ;;
  esac
done
if ! [[ "$sha1" =~ ^[0-9a-fA-F]{40}$ ]]; then
  echo "download-model: --sha1 needs 40 hex digits" >&2
  exit 2
fi

if [ -f "$dest/$file" ]; then
  echo "already installed: $dest/$file"
  exit 0
fi
mkdir -p "$dest"
partial="$dest/$file.partial"
if ! curl --fail --location --retry 3 --continue-at - --output "$partial" "$url"; then
  echo "download-model: could not download $url (is this computer offline?); run again to resume" >&2
  exit 1
fi
actual=$(sha1sum "$partial" | cut -d' ' -f1)
if [ "$actual" != "${sha1,,}" ]; then
  rm -f "$partial"
  echo "download-model: checksum mismatch (SHA-1 $actual, expected ${sha1,,}); nothing installed" >&2
  exit 1
fi
mv "$partial" "$dest/$file"
echo "installed $dest/$file"
