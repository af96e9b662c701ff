#!/usr/bin/env bash
# End to end, under a real X display: the font window's File > Compare
# With... on a 128-block font, against a copy in which one pixel of
# character 200 differs. Next Difference (F7) from character 0 goes to
# character 200, Previous Difference (Shift+F7) stays there (it is the only
# one), and Clear then empties that character: saved, the font differs
# from the original in character 200 alone, as veltrin-data diff says.
# Usage: font_compare_e2e.sh [--bin path/to/Veltrin]
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
start_xvfb

find_veltrin_data
original=$(golden_file forms/font128_long.txt)
require_file "$original" "the golden files of the output forms"
cp "$original" "$E2E_TMP/font128.txt"
# Line 3201 is row 0 of block 100: its last digit is pixel 0 of character
# 200.
line=$(sed -n 3201p "$original" | tr -d '\r')
last=${line: -1}
flipped="${line%?}$((1 - last))"
sed "3201s/.*/$flipped\r/" "$original" >"$E2E_TMP/other.txt"
[[ $(cmp -l "$original" "$E2E_TMP/other.txt" | wc -l) == 1 ]] || fail "the copy should differ in one digit"

start_veltrin "$E2E_TMP/font128.txt"
wait_window "font128.txt - Veltrin Font" 15
fw=$WINDOW
focus_window "$fw"
press ctrl+alt+d
choose_file "Compare With" "$E2E_TMP/other.txt"
focus_window "$fw"
press F7 shift+F7 Delete
wait_window "font128.txt* - Veltrin Font" 5
fw=$WINDOW
focus_window "$fw"
press ctrl+s
wait_window "font128.txt - Veltrin Font" 10
fw=$WINDOW

"$VELTRIN_DATA" diff "$original" "$E2E_TMP/font128.txt" >"$E2E_TMP/diff.txt"
status=$?
[[ $status == 1 ]] || fail "veltrin-data diff ended with $status, not 1 (differ)"
changed=$(grep '^character ' "$E2E_TMP/diff.txt" | cut -d' ' -f2 | tr '\n' ' ')
[[ $changed == "200 " ]] || fail "the characters changed are '$changed', not character 200 alone"

focus_window "$fw"
press ctrl+w
expect_clean_exit "closing the font window"
