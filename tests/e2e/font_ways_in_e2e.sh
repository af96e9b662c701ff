#!/usr/bin/env bash
# End to end, under a real X display, the ways into the font window:
# 1. `Veltrin FILE` with a data text opens it in the font window alone, and
#    closing that window ends the program;
# 2. the main window's own menu (Alt+Space) has "&Font Window...", which
#    opens an untitled font window beside it;
# 3. a data text dropped onto the main window's background opens in a font
#    window, which shows its blocks (Copy All Data Text gives the file);
# 4. a font window with unsaved changes outlives Quit of the main window,
#    and the program ends when it is closed (Discard).
# Usage: font_ways_in_e2e.sh [--bin path/to/Veltrin] --dragsource path/to/veltrin-e2e-dragsource
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
start_xvfb

font="$E2E_TMP/two blocks.txt"
cp "$(golden_file font_corners.txt)" "$font"

# 1. A data text named alone.
start_veltrin "$font"
wait_window "two blocks.txt - Veltrin Font" 15
fw=$WINDOW
if xdotool search --onlyvisible --name "^$MAIN_TITLE\$" >/dev/null 2>&1; then
    fail "a data text named on the command line opened the main window"
fi
focus_window "$fw"
press ctrl+w
expect_clean_exit "closing the only font window"

# 2. From the main window's own menu: Move, Close, About, Font Window.
start_main_window
main=$MAIN_WINDOW
focus_window "$main"
press alt+space
press f
wait_window "Untitled - Veltrin Font" 10
untitled=$WINDOW
focus_window "$untitled"
press ctrl+w
wait_window_gone "$untitled"

# The same menu from Shift+F10, for where the window manager takes
# Alt+Space: its Font Window item by its mnemonic.
focus_window "$main"
press shift+F10
press f
wait_window "Untitled - Veltrin Font" 10
untitled=$WINDOW
focus_window "$untitled"
press ctrl+w
wait_window_gone "$untitled"

# 3. A data text dropped onto the window's background, below the data box.
start_drag_source --with-text "$font"
window_geometry "$main"
drag_to "$main" $((WW / 2)) $((WH - 4))
[ "$DRAG_RESULT" = "dropped" ] || fail "the main window refused the dropped data text ($DRAG_RESULT)"
wait_window "two blocks.txt - Veltrin Font" 10
dropped=$WINDOW
focus_window "$dropped"
press ctrl+shift+c
expect_clipboard "$font" "the dropped data text's font window does not hold its blocks"
press ctrl+w
wait_window_gone "$dropped"

# 4. Quit with a changed font window open.
focus_window "$main"
press alt+space
press f
wait_window "Untitled - Veltrin Font" 10
last=$WINDOW
focus_window "$last"
press ctrl+shift+n
wait_window "Untitled* - Veltrin Font" 5
focus_window "$main"
press Escape
wait_window_gone "$main"
wait_window "Untitled* - Veltrin Font" 5
last=$WINDOW
focus_window "$last"
press ctrl+w
wait_window "Veltrin" 5
box=$WINDOW
focus_window "$box"
# Save has the focus; Discard is the next button.
press Tab space
expect_clean_exit "closing the last font window"
