#!/usr/bin/env bash
# End to end, under a real X display: files dropped on the font window. A
# data text dropped below the grid opens in the window as Open would; a
# 16 x 32 picture with row 7 black dropped on the first cell of the grid
# goes into character 0. The window's text is then the one worked out here
# (Copy All Data Text). Last, Ctrl+Shift+S opens Save As.
# Usage: font_drops_e2e.sh [--bin path/to/Veltrin] [--dragsource path]
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
require_tools "scripts/install-deps.sh test installs it" convert
start_xvfb
export XDG_DATA_HOME="$E2E_TMP/data"

zeros='        LONG %00000000_00000000_00000000_00000000'
font="$E2E_TMP/two blocks.txt"
for y in $(seq 1 64); do printf '%s\r\n' "$zeros"; done >"$font"
{
    for y in $(seq 0 63); do
        if [ "$y" = 7 ]; then
            printf '        LONG %%01010101_01010101_01010101_01010101\r\n'
        else
            printf '%s\r\n' "$zeros"
        fi
    done
} >"$E2E_TMP/expected.txt"
convert -size 16x32 xc:white -fill black -draw "line 0,7 15,7" "$E2E_TMP/row.png" ||
    fail "convert could not write the picture"

start_veltrin --font
wait_window "Untitled - Veltrin Font" 15
fw=$WINDOW
focus_window "$fw"

# The data text, dropped near the window's bottom (the sample text's
# preview): it opens here.
start_drag_source "$font"
window_geometry "$fw"
drag_to "$fw" $((WW / 2)) $((WH - 40))
[ "$DRAG_RESULT" = "dropped" ] || fail "the font window refused the dropped data text ($DRAG_RESULT)"
wait_window "two blocks.txt - Veltrin Font" 10
stop_drag_source

# The picture, dropped on character 0's cell: the grid's first cell, at
# the central area's top left below the menu bar.
start_drag_source "$E2E_TMP/row.png"
# Away from the grid's corner, which it would cover.
xdotool windowmove "$DRAG_WINDOW" 1000 800 || fail "xdotool windowmove"
sleep 0.3
drag_to "$fw" 32 80
[ "$DRAG_RESULT" = "dropped" ] || fail "the font window refused the dropped picture ($DRAG_RESULT)"
wait_window "two blocks.txt* - Veltrin Font" 10
stop_drag_source
focus_window "$fw"
press ctrl+shift+c
expect_clipboard "$E2E_TMP/expected.txt" "the dropped picture is not character 0"
press ctrl+z
wait_window "two blocks.txt - Veltrin Font" 5
# Save As has Ctrl+Shift+S, also without a desktop that gives it a key.
press ctrl+shift+s
wait_window "Save As" 5
dialog=$WINDOW
focus_window "$dialog"
press Escape
wait_window_gone "$dialog"
focus_window "$fw"
press ctrl+w
expect_clean_exit "closing the font window"
