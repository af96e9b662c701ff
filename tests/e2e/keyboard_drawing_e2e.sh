#!/usr/bin/env bash
# End to end, under a real X display: draw a glyph in the character editor
# with the keyboard alone. Clear All, then Tab past Set All to the grid,
# which comes after the template's controls; the arrow keys move the pixel
# cursor from the top-left pixel, Space sets the pixel under it, Shift+Space
# and Delete clear it, Ctrl+Z undoes the last step. Return presses OK; the
# data text then holds exactly the pixels left set.
# Usage: keyboard_drawing_e2e.sh [--bin path/to/Veltrin]
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
start_xvfb

start_main_window
main=$MAIN_WINDOW
open_left_editor
editor=$EDITOR_WINDOW

# The focus starts on OK: Cancel, Clear All (pressed), Set All, the grid.
press Tab Tab space Tab Tab
press Right Right Right Down space         # (3, 1) set
press Right space shift+space              # (4, 1) set, then cleared
press Down space Delete                    # (4, 2) set, then cleared
press Right Down Down Down space           # (5, 5) set
press Right Right Down Down Down Down space ctrl+z  # (7, 9) set, undone
press Return
wait_window_gone "$editor"

drawn_bit() {  # the glyph drawn above: (3, 1) and (5, 5) set
    if { [ "$1" -eq 3 ] && [ "$2" -eq 1 ]; } || { [ "$1" -eq 5 ] && [ "$2" -eq 5 ]; }; then
        echo 1
    else
        echo 0
    fi
}
expect_left_glyph_text drawn_bit "$E2E_TMP/expected.txt"
# The focus is back on Edit Left Image: Copy Data to Clipboard is before it,
# Generate Character Data before that.
generate_and_copy shift+Tab shift+Tab
expect_clipboard "$E2E_TMP/expected.txt" "the data text is not that of the glyph drawn with the keyboard"
quit_with_escape "$main"
echo "PASS: a glyph drawn in the editor with the arrow keys, Space, Shift+Space, Delete and Ctrl+Z"
