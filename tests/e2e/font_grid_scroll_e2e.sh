#!/usr/bin/env bash
# End to end, under a real X display: in a new font window (256 blank
# characters, more rows than the window shows), Ctrl+End makes the last
# character current and Invert blackens it. The grid must have scrolled to
# it: its black cell shows in the grid's part of the window (the large
# glyph beside the grid is black too, and left out of the count).
# Usage: font_grid_scroll_e2e.sh [--bin path/to/Veltrin]
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
start_xvfb

start_veltrin --font
wait_window "Untitled - Veltrin Font" 15
fw=$WINDOW
focus_window "$fw"

# Black pixels in the grid's part of the window: the left two thirds, between
# the menu bar and the sample text.
grid_ink() {
    screenshot "$fw" "$E2E_TMP/grid.png"
    convert "$E2E_TMP/grid.png" -gravity NorthWest -crop 67%x78%+0+40 +repage -fuzz 10% -fill white +opaque black -threshold 50% -negate \
        -format '%[fx:int(mean*w*h+0.5)]' info: || fail "convert could not count the grid's ink"
}

[ "$(grid_ink)" -lt 100 ] || fail "the new font's grid already has ink"
press ctrl+End
press ctrl+shift+n
wait_window "Untitled* - Veltrin Font" 5
ink=$(grid_ink)
# The cell of one glyph at 2x is 32 x 64 pixels, all black now.
[ "$ink" -ge 1500 ] || fail "the last character is not in sight after Ctrl+End ($ink black pixels in the grid)"
press ctrl+Home
[ "$(grid_ink)" -lt 100 ] || fail "the grid did not scroll back to the first character"
press ctrl+z
wait_window "Untitled - Veltrin Font" 5
press ctrl+w
wait_exit "$VELTRIN_PID" 10 || fail "Veltrin did not end when its only window closed"
