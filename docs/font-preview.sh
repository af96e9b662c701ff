#!/usr/bin/env bash
# Makes the user's guide's pictures of imported fonts: DejaVu Sans Mono (an
# outline font, found by its family name) and Terminus 16x32 (a console
# font), each imported by veltrin-data font and drawn by veltrin-data
# preview at twice their size, and the two merged: Terminus with DejaVu
# Sans Mono's box drawing (U+2500 to U+251F) in slots 0 to 31, a heavy box
# drawn from slots 1, 3, 15, 19, 23 and 27 around a word.
# Usage: docs/font-preview.sh [path/to/veltrin-data]   (default build/bin/veltrin-data)
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/bin/veltrin-data}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
text='Hello, world! 0123 {g} ÄÖÜ äöü ß'
"$bin" font "DejaVu Sans Mono" -o "$tmp/outline.txt"
"$bin" preview "$tmp/outline.txt" --text "$text" --scale 2 -o docs/font-preview-outline.png
"$bin" font /usr/share/consolefonts/Lat15-Terminus32x16.psf.gz -o "$tmp/console.txt"
"$bin" preview "$tmp/console.txt" --text "$text" --scale 2 -o docs/font-preview-console.png
"$bin" font /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf --chars '0x2500-0x251F=>0' \
  --into "$tmp/console.txt" -o "$tmp/merged.txt"
box=$'\x0f\x01\x01\x01\x01\x01\x01\x01\x13\n\x03 Hello \x03\n\x17\x01\x01\x01\x01\x01\x01\x01\x1b'
"$bin" preview "$tmp/merged.txt" --text "$box" --scale 2 -o docs/font-preview-merged.png
echo "wrote docs/font-preview-outline.png, docs/font-preview-console.png and docs/font-preview-merged.png"
