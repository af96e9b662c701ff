#!/usr/bin/env bash
# Makes the README's pictures of imported fonts: DejaVu Sans Mono (an
# outline font, found by its family name) and Terminus 16x32 (a console
# font), each imported by veltrin-data font and drawn by veltrin-data
# preview at twice their size.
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
echo "wrote docs/font-preview-outline.png and docs/font-preview-console.png"
