#!/usr/bin/env bash
# Writes the fuzzers' seed corpus into fuzz/corpus/ (small valid files of
# every accepted picture type, data texts of a few blocks). The output is
# the same on every run; the corpus is kept in the sources, so run this
# only after changing fuzz/MakeFuzzCorpus.cpp or the pictures it makes.
#
#   scripts/make-fuzz-corpus.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DVELTRIN_BUILD_TESTS=ON
fi
cmake --build "$build" -j"$(nproc)" --target make_fuzz_corpus
rm -rf fuzz/corpus/picture_load fuzz/corpus/data_text fuzz/corpus/font_import fuzz/corpus/psf_font
"$build/bin/make_fuzz_corpus" fuzz/corpus
ls -l fuzz/corpus/*
