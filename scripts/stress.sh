#!/usr/bin/env bash
# Loads each hostile picture file through veltrin-data, as the main window's
# Load reads it, and reports its exit status, wall time and peak memory
# (GNU time). Not a test: the figures go into docs/robustness.md.
#
#   scripts/stress.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DVELTRIN_BUILD_TESTS=ON
fi
cmake --build "$build" -j"$(nproc)" --target veltrin-data make_fuzz_corpus
if [ ! -x /usr/bin/time ]; then
  echo "GNU time is missing: run scripts/install-deps.sh" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bin/make_fuzz_corpus" "$work/corpus" --hostile "$work/hostile"
good="$work/corpus/picture_load/ink.png"
mkfifo "$work/hostile/fifo.png"
files=("$work"/hostile/* /dev/zero /dev/urandom)

export QT_LOGGING_RULES='*=false'
printf '%-34s %6s %9s %10s\n' file status seconds "peak MB"
worst_s=0
worst_kb=0
for f in "${files[@]}"; do
  status=0
  /usr/bin/time -v -o "$work/time.txt" timeout 60 "$build/bin/veltrin-data" pair "$f" "$good" \
    -o "$work/out.txt" >/dev/null 2>&1 || status=$?
  wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/time.txt")
  kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt")
  secs=$(awk -F: '{ if (NF == 3) print $1 * 3600 + $2 * 60 + $3; else print $1 * 60 + $2 }' <<<"$wall")
  printf '%-34s %6s %9.2f %10.1f\n' "$(basename "$f")" "$status" "$secs" "$(awk "BEGIN { print $kb / 1024 }")"
  worst_s=$(awk "BEGIN { print ($secs > $worst_s) ? $secs : $worst_s }")
  worst_kb=$(( kb > worst_kb ? kb : worst_kb ))
done
echo "slowest: ${worst_s} s; largest peak: $(awk "BEGIN { print $worst_kb / 1024 }") MB"
