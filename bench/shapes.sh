#!/usr/bin/env bash
# Time and memory of `veltrin-data pair F F` on white pictures of every
# type in three shapes of the same pixel count: square, tall (1 x N) and
# wide (N x 1), and the ratio of tall and wide to square. Where a type's
# header cannot hold a side of N (GIF 65,535, JPEG 65,500, WebP 16,383), the
# tall and wide shapes are the narrowest the type holds.
# Usage: bench/shapes.sh [BUILD_DIR] [MEGAPIXELS] [TYPES...]
# (defaults: build, 256, every type). Needs GNU time (/usr/bin/time).
set -euo pipefail

build=${1:-build}
mp=${2:-256}
shift $(( $# > 2 ? 2 : $# )) || true
types=("$@")
if [ ${#types[@]} -eq 0 ]; then
  types=(png jpeg bmp gif gif-interlaced tiff tiff-lzw webp pbm pgm ppm)
fi
make="$build/bin/make_big_picture"
data="$build/bin/veltrin-data"
folder=${VELTRIN_SHAPES_DIR:-/tmp/veltrin-shapes}
mkdir -p "$folder"
max_side() {
  case $1 in
    gif | gif-interlaced) echo 65535 ;;
    jpeg) echo 65500 ;;
    webp) echo 16383 ;;
    *) echo 0 ;;
  esac
}

# Runs the pair three times and prints the median time and the largest
# resident size (MB); "refused refused" when the pair is refused.
measure() {
  local file=$1 times=() mem=0
  for _ in 1 2 3; do
    local out
    if ! out=$( { /usr/bin/time -f "%e %M" "$data" pair "$file" "$file" >/dev/null; } 2>&1 | tail -1); then
      echo "refused refused"
      return
    fi
    times+=("${out% *}")
    local m=${out#* }
    [ "$m" -gt "$mem" ] && mem=$m
  done
  local median
  median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n 2p)
  echo "$median $(( mem / 1024 ))"
}

printf '%-9s %-18s %8s %7s %-18s %8s %7s %6s %-18s %8s %7s %6s\n' type square s MB tall s MB ratio wide s MB ratio
for type in "${types[@]}"; do
  limit=$(max_side "$type")
  pixels=$(( mp * 1000000 ))
  # A raw PPM of 3 bytes a pixel meets the 256 MB file limit at 85 MP.
  if [ "$type" = ppm ] && [ "$pixels" -gt 85000000 ]; then pixels=85000000; fi
  side=$(python3 -c "import math; print(math.isqrt($pixels))")
  long=$pixels
  if [ "$limit" -gt 0 ]; then long=$limit; fi
  short=$(( pixels / long ))
  [ "$short" -lt 1 ] && short=1
  row="$(printf '%-9s' "$type")"
  base=""
  for shape in "$side $side" "$short $long" "$long $short"; do
    set -- $shape
    file="$folder/$type-$1x$2.pic"
    [ -s "$file" ] || "$make" "$type" "$1" "$2" "$file"
    read -r t m < <(measure "$file")
    cell="$1x$2"
    if [ "$t" = refused ]; then
      row+="$(printf ' %-18s %8s %7s %6s' "$cell" refused - -)"
    elif [ -z "$base" ]; then
      base=$t
      row+="$(printf ' %-18s %8s %7s' "$cell" "$t" "$m")"
    else
      ratio=$(python3 -c "print(f'{$t / $base:.2f}')")
      row+="$(printf ' %-18s %8s %7s %6s' "$cell" "$t" "$m" "$ratio")"
    fi
  done
  echo "$row"
done
