#!/usr/bin/env bash
# End to end, under a real X display: the font window's File > Export
# Data... on a 128-block font named font128.txt. The dialog opens on the
# long form with the name "font128"; the keyboard chooses the C form, Save
# asks where, and the file written is byte for byte veltrin-data's golden C
# form of the font. Copy All Data Text then copies that form; a second
# export with LF line ends writes the assembler form with LF alone.
# Usage: font_export_data_e2e.sh [--bin path/to/Veltrin]
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
start_xvfb

golden_c=$(golden_file forms/font128_c.txt)
golden_asm=$(golden_file forms/font128_asm.txt)
require_file "$golden_c" "the golden files of the output forms"
cp "$(golden_file forms/font128_long.txt)" "$E2E_TMP/font128.txt"

start_veltrin "$E2E_TMP/font128.txt"
wait_window "font128.txt - Veltrin Font" 15
fw=$WINDOW
focus_window "$fw"
press ctrl+alt+e
wait_window "Export Data" 10
focus_window "$WINDOW"
# The form box has the focus: long, long-hex, then c.
press Down Down Return
choose_file "Save Data As" "$E2E_TMP/font128.h"
wait_file() {
    local i
    for ((i = 0; i < 50; i++)); do
        [[ -s $1 ]] && return 0
        sleep 0.1
    done
    return 1
}
wait_file "$E2E_TMP/font128.h" || fail "Export Data wrote no file"
cmp -s "$E2E_TMP/font128.h" "$golden_c" || fail "the exported C form differs from veltrin-data's"

focus_window "$fw"
press ctrl+shift+c
expect_clipboard "$golden_c" "Copy All Data Text did not copy the form last exported"

# The assembler form with LF line ends: the form box, then Tab past the
# template button and the name to the line ends.
focus_window "$fw"
press ctrl+alt+e
wait_window "Export Data" 10
focus_window "$WINDOW"
press Down Tab Tab Tab Down Return
choose_file "Save Data As" "$E2E_TMP/font128.s"
wait_file "$E2E_TMP/font128.s" || fail "the second export wrote no file"
tr -d '\r' <"$golden_asm" >"$E2E_TMP/expected.s"
cmp -s "$E2E_TMP/font128.s" "$E2E_TMP/expected.s" || fail "the exported assembler form with LF differs"

focus_window "$fw"
press ctrl+w
expect_clean_exit "closing the font window"
