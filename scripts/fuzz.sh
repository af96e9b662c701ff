#!/usr/bin/env bash
# Runs each libFuzzer harness for a bounded time and keeps what it finds.
#
#   scripts/fuzz.sh [SECONDS_PER_HARNESS] [HARNESS...]
#
# Configures and builds the fuzz preset (build-fuzz/, clang, sanitizers;
# VELTRIN_FUZZ_BUILD_DIR names another folder), first
# replays the seed corpus (fuzz/corpus/<harness>/) and the kept regressions
# (fuzz/regressions/<harness>/), then fuzzes from a working copy of the
# corpus in build-fuzz/work/<harness>/. Every crash, timeout, leak or
# out-of-memory input is copied into fuzz/regressions/<harness>/, where the
# regular test suite replays it from then on. Exits non-zero when anything
# was found. Default: 60 seconds for each of picture_load, data_text,
# font_import and psf_font.
set -uo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
  harnesses=(picture_load data_text font_import psf_font)
fi
build=${VELTRIN_FUZZ_BUILD_DIR:-build-fuzz}
jobs=$(nproc)

cmake --preset fuzz -B "$build" || exit 1
targets=()
for h in "${harnesses[@]}"; do targets+=("fuzz_$h"); done
cmake --build "$build" -j"$jobs" --target "${targets[@]}" || exit 1

# The fuzzer's own run settings (no preset runs it). Leaks count as faults;
# Qt's caches live in globals, which the leak checker sees as reachable.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_LOGGING_RULES='*.debug=false;qt.gui.imageio*=false'

found=0
for h in "${harnesses[@]}"; do
  bin="$build/bin/fuzz_$h"
  seeds="fuzz/corpus/$h"
  regressions="fuzz/regressions/$h"
  work="$build/work/$h"
  artifacts="$build/artifacts/$h"
  mkdir -p "$work" "$artifacts" "$regressions"
  rm -f "$artifacts"/*

  echo "== $h: replaying the corpus and the regressions"
  if ! "$bin" -runs=0 "$seeds" "$regressions" >"$build/replay-$h.log" 2>&1; then
    echo "replay of $h failed; see $build/replay-$h.log"
    tail -n 30 "$build/replay-$h.log"
    found=1
    continue
  fi

  echo "== $h: fuzzing for $seconds s"
  # -timeout: one input taking longer is a hang; -rss_limit_mb: the memory
  # a load may take; the harness lowers Qt's allocation limit to 64 MB.
  "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -artifact_prefix="$artifacts/" -print_final_stats=1 "$work" "$seeds" >"$build/fuzz-$h.log" 2>&1
  status=$?
  grep -E '^stat::number_of_executed_units|^stat::new_units_added|^Done|#[0-9]+.*DONE' "$build/fuzz-$h.log" | tail -n 3
  for a in "$artifacts"/*; do
    [ -e "$a" ] || continue
    cp "$a" "$regressions/"
    echo "kept $regressions/$(basename "$a")"
    found=1
  done
  if [ $status -ne 0 ] && [ $found -eq 0 ]; then
    echo "fuzzer $h stopped with status $status; see $build/fuzz-$h.log"
    tail -n 30 "$build/fuzz-$h.log"
    found=1
  fi
done
exit $found
