#!/usr/bin/env bash
# Builds Veltrin with its tests (installing what is missing) and runs every
# test (the end-to-end cases under Xvfb and, label wayland, on a headless
# sway, which skip only where the compositor cannot start); then the same
# suite built with AddressSanitizer and UndefinedBehaviorSanitizer
# (build-sanitize/), then the fuzz harnesses
# (build-fuzz/): a replay of the corpus and the kept regressions, and a
# short bounded fuzzing run; in CI (CI=true) or with VELTRIN_PACKAGE_CHECK=1
# also the Debian package (scripts/package.sh --check). Exits non-zero when
# any stage fails.
#
# Each build and test run is a preset of CMakePresets.json (default,
# sanitize, fuzz), which holds the build options and the test environments.
#
# FUZZ_SECONDS (default 60) is the fuzzing time for each harness.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test

# Each stage prints its time at its end ("== NAME: N s").
stage_name=
stage_start=0
stage() { # NAME: ends the stage before (printing its time) and starts NAME
  local now
  now=$(date +%s)
  [ -z "$stage_name" ] || echo "== $stage_name: $((now - stage_start)) s"
  stage_name=$1
  stage_start=$now
  [ -z "$stage_name" ] || echo "== $stage_name"
}

jobs=$(nproc)
stage build
cmake --preset default
cmake --build --preset default -j"$jobs"
status=0
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

# The code's layout: every tracked C++ file as .clang-format lays it out
# (clang-format-14 -i on the files named fixes it).
stage format
if ! git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format-14 --dry-run --Werror; then
  echo "format: the files above differ from .clang-format's layout"
  status=1
fi

stage tests
ctest --preset default -j"$jobs" 2>&1 | tee "$logs/normal.log" || status=1

# The sanitizer build: every test again, with every sanitizer report fatal.
stage "sanitizer build"
# The preset's environment holds the sanitizer options; LeakSanitizer
# suppresses only what tests/robustness/lsan-suppressions.txt names, each
# with its reason.
cmake --preset sanitize
cmake --build --preset sanitize -j"$jobs"
ctest --preset sanitize -j"$jobs" 2>&1 | tee "$logs/sanitize.log" || status=1

# The fuzz harnesses: replay, then a short run of each.
stage fuzzing
bash scripts/fuzz.sh "${FUZZ_SECONDS:-60}" || status=1

# The Debian package, in CI or when asked (VELTRIN_PACKAGE_CHECK=1): built,
# its staged tree checked, installed with apt-get, its files listed, its
# programs run from /usr/bin, its desktop entry, metainfo and man pages
# validated (scripts/package.sh --check). Its log is not a CTest log.
if [ "${CI:-}" = true ] || [ "${VELTRIN_PACKAGE_CHECK:-0}" = 1 ]; then
  stage package
  bash scripts/package.sh --check 2>&1 | tee "$logs/package.out" || status=1
fi

# The Windows build under Wine, in CI or when asked (VELTRIN_WINDOWS_CHECK=1):
# the toolchain is built into its cache when missing (11 minutes with 6
# jobs; 51 minutes on 2 busy cores), then the programs and tests are
# cross-built and run (scripts/windows-test.sh, 6 minutes once built).
windows_line=
if [ "${CI:-}" = true ] || [ "${VELTRIN_WINDOWS_CHECK:-0}" = 1 ]; then
  stage windows
  bash scripts/windows-test.sh 2>&1 | tee "$logs/windows.out" || status=1
  windows_line=$(grep -E '^windows: [0-9]+ passed, [0-9]+ failed$' "$logs/windows.out" | tail -n 1 || true)
  [ -n "$windows_line" ] || status=1
fi

stage ""

# One closing line for both test runs, counted from CTest's own summaries.
passed=0
failed=0
for log in "$logs"/*.log; do
  line=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1 || true)
  if [ -z "$line" ]; then
    status=1
    continue
  fi
  f=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$line")
  n=$(sed -E 's/.* failed out of ([0-9]+).*/\1/' <<<"$line")
  passed=$((passed + n - f))
  failed=$((failed + f))
done
if [ -n "$windows_line" ]; then
  passed=$((passed + $(sed -E 's/^windows: ([0-9]+) passed.*/\1/' <<<"$windows_line")))
  failed=$((failed + $(sed -E 's/.* ([0-9]+) failed$/\1/' <<<"$windows_line")))
fi
echo "tests: $passed passed, $failed failed"
exit $status
