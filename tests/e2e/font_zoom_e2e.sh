#!/usr/bin/env bash
# End to end, under a real X display: the font window's zoom keeps the
# current character in sight, and a large window grows the grid. In a new
# font window, Ctrl+End and Invert blacken the last character; Ctrl+Plus
# twice (4x) must leave its whole cell (64 x 128 pixels, less the frame of
# the current character, 2 pixels wide) in the grid's part of the window. Then Ctrl+0 (Zoom to Fit) in a window made large picks the
# zoom that fills it: the cell is larger still and still in sight.
# Usage: font_zoom_e2e.sh [--bin path/to/Veltrin]
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
require_tools "scripts/install-deps.sh test installs it" convert
start_xvfb
export XDG_DATA_HOME="$E2E_TMP/data"

start_veltrin --font
wait_window "Untitled - Veltrin Font" 15
fw=$WINDOW
focus_window "$fw"

# Black pixels in the grid's part of the window: the left two thirds,
# between the menu bar and the sample text (the large glyph is left out).
grid_ink() {
    screenshot "$fw" "$E2E_TMP/grid.png"
    convert "$E2E_TMP/grid.png" -gravity NorthWest -crop 67%x78%+0+40 +repage -fuzz 10% -fill white +opaque black \
        -threshold 50% -negate -format '%[fx:int(mean*w*h+0.5)]' info: || fail "convert could not count the grid's ink"
}

press ctrl+End ctrl+shift+n
wait_window "Untitled* - Veltrin Font" 5
press ctrl+plus ctrl+plus
sleep 0.5
ink=$(grid_ink)
[ "$ink" -ge $((60 * 124)) ] || fail "the last character is not in sight at 4x ($ink black pixels in the grid)"

xdotool windowsize "$fw" 1260 1000 || fail "xdotool windowsize"
sleep 0.5
focus_window "$fw"
press ctrl+0
sleep 0.5
ink=$(grid_ink)
[ "$ink" -ge $((44 * 92)) ] && [ "$ink" -lt $((60 * 124)) ] ||
    fail "Zoom to Fit in a large window did not show the last character at 3x ($ink black pixels)"
press ctrl+z
wait_window "Untitled - Veltrin Font" 5
press ctrl+w
expect_clean_exit "closing the font window"
