#!/usr/bin/env bash
# End to end, under a real X display: finding characters in the font
# window. Go To (Ctrl+G) on 0x41 and Invert set character 65; typing B in
# the grid moves to character 66, inverted too; Select All (Ctrl+A) and
# Invert turn every character over as one step, which one Undo takes back;
# Rotate 180 Degrees over a whole font twice is the font, once is not.
# Each state is checked against the data text worked out here, copied by
# Copy All Data Text.
# Usage: font_find_e2e.sh [--bin path/to/Veltrin]
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
start_xvfb
export XDG_DATA_HOME="$E2E_TMP/data"

# font_text SET_LEFT SET_RIGHT: 128 blocks; each glyph is all set or all
# clear, by the commands SET_LEFT K and SET_RIGHT K (true: set).
font_text() {
    local k y line
    for k in $(seq 0 127); do
        if $1 "$k" && $2 "$k"; then
            line='11111111_11111111_11111111_11111111'
        elif $1 "$k"; then
            line='01010101_01010101_01010101_01010101'
        elif $2 "$k"; then
            line='10101010_10101010_10101010_10101010'
        else
            line='00000000_00000000_00000000_00000000'
        fi
        for y in $(seq 1 32); do
            printf '        LONG %%%s\r\n' "$line"
        done
    done
}
never() { false; }
left_66() { [ "$1" = 33 ]; }
right_65() { [ "$1" = 32 ]; }
left_but_66() { [ "$1" != 33 ]; }
right_but_65() { [ "$1" != 32 ]; }

font="$E2E_TMP/font.txt"
font_text never never >"$font"
font_text never right_65 >"$E2E_TMP/step1.txt"
font_text left_66 right_65 >"$E2E_TMP/step2.txt"
font_text left_but_66 right_but_65 >"$E2E_TMP/step3.txt"

start_veltrin --font "$font"
wait_window "font.txt - Veltrin Font" 15
fw=$WINDOW
focus_window "$fw"

press ctrl+g
wait_window "Go To" 5
box=$WINDOW
focus_window "$box"
type_text "0x41"
press Return
wait_window_gone "$box"
focus_window "$fw"
press ctrl+shift+n
press ctrl+shift+c
expect_clipboard "$E2E_TMP/step1.txt" "Go To 0x41 and Invert did not set character 65"

# Typing a character in the grid moves to it.
type_text "B"
press ctrl+shift+n
press ctrl+shift+c
expect_clipboard "$E2E_TMP/step2.txt" "typing B and Invert did not set character 66"

press ctrl+a ctrl+shift+n
press ctrl+shift+c
expect_clipboard "$E2E_TMP/step3.txt" "Select All and Invert did not turn over every character"
press ctrl+z
press ctrl+shift+c
expect_clipboard "$E2E_TMP/step2.txt" "one Undo did not take back the whole selection's Invert"

press ctrl+z ctrl+z
wait_window "font.txt - Veltrin Font" 5

# A new tool over the whole font: Rotate 180 Degrees (Ctrl+Shift+R) turns
# the corners' glyphs over, twice brings them back, and one Undo takes one
# turn back.
cp "$(golden_file font_corners.txt)" "$E2E_TMP/corners.txt"
press ctrl+o
choose_file "Open" "$E2E_TMP/corners.txt"
wait_window "corners.txt - Veltrin Font" 5
focus_window "$fw"
press ctrl+a ctrl+shift+r
press ctrl+shift+c
clipboard_text >"$E2E_TMP/turned.txt" || fail "no data text on the clipboard"
cmp -s "$E2E_TMP/turned.txt" "$E2E_TMP/corners.txt" && fail "Rotate 180 Degrees changed nothing"
press ctrl+shift+r ctrl+shift+c
expect_clipboard "$E2E_TMP/corners.txt" "two turns are not the glyphs as they were"
press ctrl+z ctrl+shift+c
expect_clipboard "$E2E_TMP/turned.txt" "one Undo did not take back one turn of the whole selection"
press ctrl+z
wait_window "corners.txt - Veltrin Font" 5
press ctrl+w
expect_clean_exit "closing the font window"
