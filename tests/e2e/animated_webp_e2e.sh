#!/usr/bin/env bash
# End to end, under a real X display: an animated WebP loads into the
# window as its first frame. Veltrin starts with two pictures on its command
# line: on the left a 16 x 32 animation (tests/data/first_frame.webp) whose
# first frame is 6 x 4 at (2, 4), its left half black and its right half
# transparent, on an opaque black background colour, and whose second frame
# is all black; on the right a PBM. Generate Character Data and Copy Data to
# Clipboard give the first frame's glyph (ink in columns 2 to 4 of rows 4
# to 7, the transparent canvas white) beside the PBM's.
# Usage: animated_webp_e2e.sh [--bin path/to/Veltrin]
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
start_xvfb

mkdir -p "$E2E_TMP/pictures"
cp "$(dirname "$0")/../data/first_frame.webp" "$E2E_TMP/pictures/first_frame.webp"
write_pbm "$E2E_TMP/pictures/right.pbm" right_bit 1

first_frame_bit() { echo $(($1 >= 2 && $1 <= 4 && $2 >= 4 && $2 <= 7 ? 1 : 0)); }

start_main_window pictures/first_frame.webp pictures/right.pbm
main=$MAIN_WINDOW
# Both are 16 x 32: no resize message. Load Left Image, the data box, Load
# Right Image, then Generate Character Data; Copy Data to Clipboard follows.
generate_and_copy Tab Tab Tab Tab

pair_text first_frame_bit right_bit >"$E2E_TMP/expected.txt"
expect_clipboard "$E2E_TMP/expected.txt" "the clipboard's data text is not that of the animation's first frame"
quit_with_escape "$main"
echo "PASS: an animated WebP loads as its first frame"
