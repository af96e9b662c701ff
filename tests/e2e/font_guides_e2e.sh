#!/usr/bin/env bash
# End to end, under a real X display: the font window's guides. In a new
# font window, View > Guides (Ctrl+Shift+G) draws the baseline in red
# across the large glyph under row 24, where no red was before; its letter
# dragged up five rows puts the line under row 19. A screenshot is checked
# for the line's pixels at each row.
# Usage: font_guides_e2e.sh [--bin path/to/Veltrin]
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
require_tools "scripts/install-deps.sh test installs it" convert
start_xvfb
export XDG_DATA_HOME="$E2E_TMP/data"

start_veltrin --font
wait_window "Untitled - Veltrin Font" 15
fw=$WINDOW
focus_window "$fw"

find_canvas() {
    [ -x "${VELTRIN_E2E_FINDGRID:-}" ] || fail "no glyph grid finder (VELTRIN_E2E_FINDGRID)"
    read -r CANVAS_X CANVAS_Y CANVAS_Z < <(QT_QPA_PLATFORM=xcb "$VELTRIN_E2E_FINDGRID" "$fw" 2>>"$E2E_TMP/findgrid.err")
    [ "${CANVAS_X:--1}" -ge 0 ] && [ "${CANVAS_Z:-0}" -ge 8 ] || fail "the large glyph was not found (x=$CANVAS_X z=$CANVAS_Z)"
}
# red_on_edge E: the red pixels along the glyph's edge E (over row E), in
# a screenshot of the window.
red_on_edge() {
    screenshot "$fw" "$E2E_TMP/guides.png"
    convert "$E2E_TMP/guides.png" -crop "$((16 * CANVAS_Z))x1+$((CANVAS_X + 1))+$((CANVAS_Y + CANVAS_Z * $1))" +repage \
        -fuzz 10% -fill black +opaque '#ff0000' -fill white -opaque '#ff0000' \
        -format '%[fx:int(mean*w*h+0.5)]' info: || fail "convert could not count the red pixels"
}

find_canvas
red=$(red_on_edge 25)
[ "$red" -eq 0 ] || fail "red on the glyph before the guides are shown ($red pixels)"
press ctrl+shift+g
sleep 0.5
find_canvas
red=$(red_on_edge 25)
[ "$red" -ge $((16 * CANVAS_Z - 2)) ] || fail "no baseline under row 24 with the guides shown ($red red pixels)"
[ "$(red_on_edge 20)" -eq 0 ] || fail "a red line under row 19 before the drag"

# The baseline's letter, in the strip right of the glyph, dragged up five
# rows.
xdotool mousemove --window "$fw" $((CANVAS_X + 16 * CANVAS_Z + 7)) $((CANVAS_Y + 25 * CANVAS_Z)) || fail "xdotool mousemove"
sleep 0.1
xdotool mousedown 1 || fail "mousedown"
sleep 0.1
xdotool mousemove --window "$fw" $((CANVAS_X + 16 * CANVAS_Z + 7)) $((CANVAS_Y + 22 * CANVAS_Z)) || fail "xdotool mousemove"
sleep 0.1
xdotool mousemove --window "$fw" $((CANVAS_X + 16 * CANVAS_Z + 7)) $((CANVAS_Y + 20 * CANVAS_Z)) || fail "xdotool mousemove"
sleep 0.1
xdotool mouseup 1 || fail "mouseup"
sleep 0.3
red=$(red_on_edge 20)
[ "$red" -ge $((16 * CANVAS_Z - 2)) ] || fail "the dragged baseline is not under row 19 ($red red pixels)"
[ "$(red_on_edge 25)" -eq 0 ] || fail "the baseline stayed under row 24 after the drag"
# Dragging a guide draws nothing: the window has no changes.
[ -n "$(window_titled "Untitled - Veltrin Font")" ] || fail "dragging the guide changed the font"

# Hidden again: no red.
press ctrl+shift+g
sleep 0.5
find_canvas
[ "$(red_on_edge 20)" -eq 0 ] || fail "the baseline is still drawn with the guides hidden"
press ctrl+w
expect_clean_exit "closing the font window"
