#!/usr/bin/env bash
# Renders the PictureSpeak scene drawings (content/picturespeak/scene-NN.svg)
# to the JPEGs the game shows (web/assets/picturespeak/img-NN.jpg), and writes
# a manifest pairing each drawing's SHA-256 with its picture's, so that the
# bank test can tell when a drawing changed but was not rendered again.
# Needs rsvg-convert (Debian librsvg2-bin) and convert (imagemagick); the
# JPEGs and the manifest are committed, so nothing else needs these tools.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
src="$root/content/picturespeak"
out="$root/web/assets/picturespeak"

for tool in rsvg-convert convert sha256sum; do
  command -v "$tool" >/dev/null || { echo "render-picturespeak: $tool is missing (apt-get install librsvg2-bin imagemagick)" >&2; exit 1; }
done

mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

manifest="$work/manifest.txt"
echo "# drawing  sha256  picture  sha256 (written by scripts/render-picturespeak.sh)" > "$manifest"
for svg in "$src"/scene-[0-9][0-9].svg; do
  n="$(basename "$svg" .svg)"; n="${n#scene-}"
  jpg="$out/img-$n.jpg"
  rsvg-convert --format png --output "$work/$n.png" "$svg"
  # Quality 85 keeps the edges of the flat colours clean at about 50 KB a picture;
  # -strip leaves out dates and profiles, so the same drawing gives the same bytes.
  convert "$work/$n.png" -background white -flatten -quality 85 -sampling-factor 4:2:0 -strip "$jpg"
  echo "scene-$n.svg $(sha256sum < "$svg" | cut -d' ' -f1) img-$n.jpg $(sha256sum < "$jpg" | cut -d' ' -f1)" >> "$manifest"
done
mv "$manifest" "$src/manifest.txt"
echo "render-picturespeak: $(($(wc -l < "$src/manifest.txt") - 1)) picture(s) written to $out"
