#!/usr/bin/env bash
# End to end, under a real X display: `Veltrin --font` on a data text of two
# blocks; move by keys to character 2 (block 1, left), drag the mouse fast
# across row 5 of the large glyph from pixel 2 to pixel 6, undo, redo, save:
# the file is the golden text worked out by hand (font_corners_stroke.txt:
# row 5 of block 1 holds the left glyph's pixels 2 to 6, bits 4 to 12).
# Then Send Pair to Main Window opens the main window with block 1, whose
# Generate and Copy put that block's text on the clipboard. Last, closing
# the font window with unsaved changes asks: Cancel keeps it, Discard closes
# it, and the program goes on with the main window until it is quit.
# Usage: font_window_e2e.sh [--bin path/to/Veltrin]
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
start_xvfb

font="$E2E_TMP/corners.txt"
cp "$(golden_file font_corners.txt)" "$font"
start_veltrin --font "$font"
wait_window "corners.txt - Veltrin Font" 15
fw=$WINDOW
focus_window "$fw"

# The large glyph, found by the tests' own helper in the window's picture:
# its top-left corner and the distance between its squares.
find_canvas() {
    [ -x "${VELTRIN_E2E_FINDGRID:-}" ] || fail "no glyph grid finder (VELTRIN_E2E_FINDGRID)"
    read -r CANVAS_X CANVAS_Y CANVAS_Z < <(QT_QPA_PLATFORM=xcb "$VELTRIN_E2E_FINDGRID" "$fw" 2>>"$E2E_TMP/findgrid.err")
    [ "${CANVAS_X:--1}" -ge 0 ] && [ "${CANVAS_Z:-0}" -ge 8 ] || fail "the large glyph was not found (x=$CANVAS_X z=$CANVAS_Z)"
}
pixel() {  # pixel C R: the pointer to the centre of glyph pixel (C, R)
    xdotool mousemove --window "$fw" $((CANVAS_X + CANVAS_Z * $1 + CANVAS_Z / 2)) \
        $((CANVAS_Y + CANVAS_Z * $2 + CANVAS_Z / 2)) || fail "xdotool mousemove"
    sleep 0.1
}

# The grid has the focus: Right twice is character 2.
press Right Right
find_canvas
# A fast drag: the pointer reports only its ends, the line between is drawn.
pixel 2 5
xdotool mousedown 1 || fail "mousedown"
sleep 0.1
pixel 6 5
xdotool mouseup 1 || fail "mouseup"
sleep 0.2
wait_window "corners.txt* - Veltrin Font" 5
focus_window "$fw"
press ctrl+z
wait_window "corners.txt - Veltrin Font" 5
press ctrl+shift+z
wait_window "corners.txt* - Veltrin Font" 5
press ctrl+s
wait_window "corners.txt - Veltrin Font" 5
cmp -s "$font" "$(golden_file font_corners_stroke.txt)" || {
    diff <(tr -d '\r' <"$(golden_file font_corners_stroke.txt)") <(tr -d '\r' <"$font") >&2
    fail "the saved font is not the golden text"
}

# The pair of block 1 into the main window, which opens for it.
press ctrl+m
wait_window "$MAIN_TITLE" 10
MAIN_WINDOW=$WINDOW
generate_and_copy Tab Tab Tab Tab
tail -c $((32 * 51)) "$(golden_file font_corners_stroke.txt)" >"$E2E_TMP/block1.txt"
expect_clipboard "$E2E_TMP/block1.txt" "the clipboard does not hold block 1's text"

# An unsaved change, then Close: Cancel keeps the window, Discard closes it.
focus_window "$fw"
press ctrl+shift+n
wait_window "corners.txt* - Veltrin Font" 5
press ctrl+w
wait_window "Veltrin" 5
box=$WINDOW
focus_window "$box"
press Escape
wait_window_gone "$box"
wait_window "corners.txt* - Veltrin Font" 5
focus_window "$fw"
press ctrl+w
wait_window "Veltrin" 5
box=$WINDOW
focus_window "$box"
# Save has the focus; Discard is the next button.
press Tab space
wait_window_gone "$box"
wait_window_gone "$fw" 5 || fail "Discard did not close the font window"
cmp -s "$font" "$(golden_file font_corners_stroke.txt)" || fail "Discard changed the file"
quit_with_escape "$MAIN_WINDOW"
