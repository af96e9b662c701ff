#!/usr/bin/env bash
# End to end, under a real X display with the accessibility bus of a D-Bus
# session of its own: what a screen reader reads of each window over
# AT-SPI (QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1, read with pyatspi by
# atspi_tree.py). The main window's previews are the images "Left glyph"
# and "Right glyph", described by their set pixels, and the data box the
# text "Character data"; the character editor's grid is the table "Glyph
# pixels" of 32 x 16 cells that say their row, column and state; the font
# window's grid is the table "Characters", whose cells say their code,
# character, block and side, and its large glyph the table "Glyph".
# Usage: atspi_tree_e2e.sh [--bin path/to/Veltrin]
if [ -z "${VELTRIN_E2E_DBUS:-}" ]; then
    command -v dbus-run-session >/dev/null 2>&1 || { echo "SKIP: dbus-run-session is missing (dbus)" >&2; exit 77; }
    VELTRIN_E2E_DBUS=1 exec dbus-run-session -- bash "$0" "$@" 2> >(grep -v '^dbus-daemon' >&2)
fi
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || skip "pyatspi is missing (python3-pyatspi)"
require_file /usr/libexec/at-spi-bus-launcher "at-spi2-core"
start_xvfb
# The accessibility bus starts on this request; Qt finds it when it starts.
dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1 ||
    skip "the accessibility bus (at-spi2-core) does not start"

veltrin_display_env() {
    mkdir -p "$E2E_TMP/runtime"
    chmod 700 "$E2E_TMP/runtime"
    VELTRIN_ENV=(-u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$E2E_TMP/runtime" QT_QPA_PLATFORM=xcb
        QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1)
}

expect_tree() {  # expect_tree WHAT CHECK...
    local what=$1 result
    shift
    result=$(/usr/bin/python3 "$E2E_LIB_DIR/atspi_tree.py" "$@" 2>&1)
    [ "$result" = ok ] || fail "$what: $result"
}

start_main_window
main=$MAIN_WINDOW
# The built-in pair: a framed L of 148 set pixels and a framed R of 182.
expect_tree "the main window" \
    "node image|Left glyph|16 x 32 pixels, 148 set" \
    "node image|Right glyph|16 x 32 pixels, 182 set" \
    "node text|Character data" \
    "node push button|Generate Character Data"

open_left_editor
editor=$EDITOR_WINDOW
# The framed L: its top-left pixel is set, the one inside the frame clear.
expect_tree "the character editor" \
    "size Glyph pixels|32|16" \
    "cell Glyph pixels|0|0|row 1, column 1, set" \
    "cell Glyph pixels|1|1|row 2, column 2, clear"
press Escape
wait_window_gone "$editor"

focus_window "$main"
press alt+space
press f
wait_window "Untitled - Veltrin Font" 10
font=$WINDOW
expect_tree "the font window" \
    "size Characters|16|16" \
    "cell Characters|4|1|65, A, block 32, right, blank" \
    "cell Characters|2|0|32, space, block 16, left, blank" \
    "size Glyph|32|16" \
    "cell Glyph|0|0|row 1, column 1, clear"
focus_window "$font"
press ctrl+w
wait_window_gone "$font"
quit_with_escape "$main"
echo "PASS: the main window, the character editor and the font window as a screen reader reads them over AT-SPI"
