#!/usr/bin/env bash
# End to end, under a real X display: open Edit Left Image, click and drag
# on known squares of the editor's grid with the mouse, press OK, then
# Generate Character Data and Copy Data to Clipboard; between them Clear
# All and Set All, each undone with Ctrl+Z. The clipboard's data
# text then differs from that of the built-in pair in exactly the bits of
# the pixels edited. The grid sits at fixed client pixels: the square of
# pixel (c, r) spans x 10+6c..14+6c, y 10+6r..14+6r. Without a window
# manager a top-level window has no frame, so window coordinates are client
# coordinates.
# Usage: editor_e2e.sh [--bin path/to/Veltrin]
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
start_xvfb

# Pointer helpers, in client pixels of window $editor.
at() {  # at X Y: move the pointer there
    xdotool mousemove --window "$editor" "$1" "$2" || fail "xdotool mousemove $1 $2"
    sleep 0.1
}
square() {  # square C R: the centre of the square of pixel (C, R)
    at $((12 + 6 * $1)) $((12 + 6 * $2))
}
down() { xdotool mousedown "$1" || fail "xdotool mousedown $1"; sleep 0.1; }
up() { xdotool mouseup "$1" || fail "xdotool mouseup $1"; sleep 0.1; }

start_main_window
main=$MAIN_WINDOW
# The focus starts on Quit.
open_left_editor
editor=$EDITOR_WINDOW
[ "$editor" != "$main" ] || fail "the editor is not a window of its own"

# Expected changes of the left glyph (the framed L), "x y bit" per line.
changes=()

# Left click on a white square sets it.
square 6 10; down 1; up 1
changes+=("6 10 1")
# Right click on the frame clears it.
square 0 0; down 3; up 3
changes+=("0 0 0")
# A click on the gap right of square (2, 14) sets (2, 14).
at $((15 + 6 * 2)) $((12 + 6 * 14)); down 1; up 1
changes+=("2 14 1")
# A right click 3 pixels left of the grid (x = 7) clears column 0 of row 16.
at 7 $((12 + 6 * 16)); down 3; up 3
changes+=("0 16 0")
# Left drag along row 12 from (7, 12): the press changes nothing, the moves
# set (8, 12) and (9, 12), the release over (10, 12) sets that one.
square 7 12; down 1
square 8 12; square 9 12; square 10 12
up 1
changes+=("8 12 1" "9 12 1" "10 12 1")
# Right drag down the frame's right edge, released outside the editor: the
# moves clear (15, 20) and (15, 21); the press on white (14, 20) and the
# release outside change nothing.
square 14 20; down 3
square 15 20; square 15 21
xdotool mousemove 1270 1015 || fail "xdotool mousemove"
sleep 0.1
up 3
changes+=("15 20 0" "15 21 0")
# A left click on the actual-size view changes nothing.
at 130 40; down 1; up 1

# Undo from the keyboard: from OK, Tab twice to Clear All and press it; its
# button keeps the focus, so Return presses it again. One Ctrl+Z brings the
# drawing back (the second Clear All changed nothing, so was no step). Then
# Set All, undone, redone by Ctrl+Shift+Z, undone again; Ctrl+Y redoes and
# Ctrl+Z undoes once more.
focus_window "$editor"
press Tab Tab space
press Return
press ctrl+z
press Tab space
press ctrl+z ctrl+shift+z ctrl+z ctrl+y ctrl+z
# OK, three tab stops back from Set All.
press shift+Tab shift+Tab shift+Tab
press Return
wait_window_gone "$editor"

# Back on Edit Left Image: Generate Character Data is two tab stops before
# it, Copy Data to Clipboard one after Generate.
generate_and_copy shift+Tab shift+Tab

# The built-in pair's text with the left glyph's digits of the changed
# pixels replaced.
mapfile -t lines <"$(golden_file builtin_pair.txt)"
[ "${#lines[@]}" -eq 32 ] || fail "the golden text has ${#lines[@]} lines"
for change in "${changes[@]}"; do
    read -r x y bit <<<"$change"
    pos=$(left_digit_pos "$x")
    line=${lines[$y]}
    [ "${line:$pos:1}" != "$bit" ] || fail "pixel $x,$y already has bit $bit in the built-in pair"
    lines[$y]="${line:0:$pos}$bit${line:$((pos + 1))}"
done
printf '%s\n' "${lines[@]}" >"$E2E_TMP/expected.txt"

expect_clipboard "$E2E_TMP/expected.txt" "the clipboard's data text does not show exactly the edited pixels"

quit_with_escape "$main"
echo "PASS: edits made with the mouse in the character editor reach the data text"
