#!/usr/bin/env bash
# End to end, under a real X display: the main window loads two 16 x 32
# pictures named on its command line; its own menu (Alt+Space, F) opens an
# untitled font window; there the arrow keys move to character 3 (block 1,
# right) and Take Pair from Main Window (Ctrl+Shift+M) puts the two glyphs
# into block 1. Saved, the text is 128 blocks, all blank but block 1, which
# holds the two pictures' bits (worked out here from their patterns); undo
# takes the pair out again.
# Usage: font_take_pair_e2e.sh [--bin path/to/Veltrin]
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
start_xvfb

# The two glyphs: lib.sh's uneven bit patterns.
write_pbm "$E2E_TMP/left.pbm" left_bit 1
write_pbm "$E2E_TMP/right.pbm" right_bit 1

start_main_window left.pbm right.pbm
main=$MAIN_WINDOW
focus_window "$main"
press alt+space
press f
wait_window "Untitled - Veltrin Font" 10
fw=$WINDOW
focus_window "$fw"
press Right Right Right
press ctrl+shift+m
wait_window "Untitled* - Veltrin Font" 5
focus_window "$fw"
press ctrl+s
choose_file "Save As" "$E2E_TMP/taken.txt"
wait_window "taken.txt - Veltrin Font" 10

# Each line: 14 characters, then the digits of pixels 15 down to 0, right
# glyph's digit first in each pair, "_" after every 8 digits.
blank_block() {
    for ((y = 0; y < 32; y++)); do
        printf '        LONG %%00000000_00000000_00000000_00000000\r\n'
    done
}
{
    blank_block
    pair_text left_bit right_bit
    for ((k = 2; k < 128; k++)); do
        blank_block
    done
} >"$E2E_TMP/expected.txt"
head -c 14 "$(golden_file builtin_pair.txt)" | cmp -s - <(head -c 14 "$E2E_TMP/expected.txt") ||
    fail "the expected text does not start its lines as the golden text does"
cmp -s "$E2E_TMP/taken.txt" "$E2E_TMP/expected.txt" || {
    diff <(tr -d '\r' <"$E2E_TMP/expected.txt") <(tr -d '\r' <"$E2E_TMP/taken.txt") | head -20 >&2
    fail "the saved font does not hold the main window's pair in block 1"
}

# Undo takes the pair out: saved again, every block is blank.
focus_window "$fw"
press ctrl+z
wait_window "taken.txt* - Veltrin Font" 5
press ctrl+s
wait_window "taken.txt - Veltrin Font" 5
for ((k = 0; k < 128; k++)); do blank_block; done >"$E2E_TMP/blank.txt"
cmp -s "$E2E_TMP/taken.txt" "$E2E_TMP/blank.txt" || fail "undo did not take the pair out"

focus_window "$fw"
press ctrl+w
wait_window_gone "$fw"
quit_with_escape "$main"
