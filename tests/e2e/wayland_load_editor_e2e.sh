#!/usr/bin/env bash
# End to end on Wayland (a headless sway, Qt's wayland platform): Load Left
# Image through the real file dialog (type the picture's path, Return),
# accept "Image resized to 16x32 pixels", open Edit Left Image and edit
# known squares of the grid with the pointer (a left click sets, a right
# click clears, a left drag sets the squares it crosses), press OK, then
# Generate Character Data and Copy Data to Clipboard. wl-paste then gives
# the loaded picture's data text with exactly the edited pixels changed,
# beside the built-in right glyph. With --scale 2 all of it runs on an
# output of scale 2, where the window works in logical pixels (the grid's
# square of pixel (c, r) spans client x 10+6c..14+6c, y 10+6r..14+6r at any
# scale) and draws at twice as many device pixels: a buffer of twice its
# size with buffer scale 2, as the client's protocol log shows.
# Usage: wayland_load_editor_e2e.sh [--bin path/to/Veltrin] --wlinput path/to/veltrin-e2e-wlinput [--scale N]
source "$(dirname "${BASH_SOURCE[0]}")/wayland_lib.sh"
e2e_init "$@"
start_sway

# The picture's bit of pixel (x, y), an uneven pattern, and the edits.
# (pattern sets BIT, without a subshell; picture_bit and glyph_bit print.)
pattern() { BIT=$(((($1 * 3 + $2 * 5 + $1 * $2 / 4) % 7) < 3 ? 1 : 0)); }
picture_bit() { pattern "$1" "$2"; echo "$BIT"; }
declare -A edited
glyph_bit() {
    pattern "$1" "$2"
    echo "${edited[$1,$2]:-$BIT}"
}

picture="$E2E_TMP/pictures/glyph 32x64.pbm"
mkdir -p "$(dirname "$picture")"
write_pbm "$picture" picture_bit 2 "left glyph, each pixel a 2 x 2 block"

if [ "$SWAY_SCALE" = 1 ]; then
    start_main_window
else
    # The client's side of the protocol, to see how it draws.
    WAYLAND_DEBUG=client start_main_window
    # The window draws at the output's scale: its surface's buffer scale is
    # SCALE and a buffer of SCALE times its logical size is attached, not
    # one the compositor would have to enlarge.
    window_geometry "$MAIN_WINDOW"
    buffer="create_buffer\(new id wl_buffer@[0-9]+, [0-9]+, $((WW * SWAY_SCALE)), $((WH * SWAY_SCALE)), "
    for i in $(seq 1 50); do
        grep -Eq "$buffer" "$E2E_TMP/veltrin.log" && break
        sleep 0.1
    done
    grep -q "set_buffer_scale($SWAY_SCALE)" "$E2E_TMP/veltrin.log" ||
        fail "no surface of Veltrin's has buffer scale $SWAY_SCALE"
    grep -Eq "$buffer" "$E2E_TMP/veltrin.log" ||
        fail "the main window (${WW}x$WH logical pixels) has no buffer of $((WW * SWAY_SCALE))x$((WH * SWAY_SCALE)) device pixels"
fi
focus_window "$MAIN_WINDOW"
# The focus starts on Quit; Load Left Image is the next tab stop.
press Tab space
choose_file "Open" "$picture"
[ "$FILE_DIALOG" != "$MAIN_WINDOW" ] || fail "the file dialog is not a window of its own"
accept_message

# Back on Load Left Image: the data box, Load Right Image, Generate, Copy,
# then Edit Left Image.
focus_window "$MAIN_WINDOW"
press Tab Tab Tab Tab Tab space
wait_window "Character Editor"
editor=$WINDOW
[ "$editor" != "$MAIN_WINDOW" ] || fail "the editor is not a window of its own"
focus_window "$editor"

square() {  # square C R: the pointer to the centre of pixel (C, R)'s square
    pointer_at "$editor" $((12 + 6 * $1)) $((12 + 6 * $2))
}
edit() {  # edit C R BIT: pixel (C, R) is to become BIT, and was not
    pattern "$1" "$2"
    [ "$BIT" != "$3" ] || fail "pixel $1,$2 already has bit $3 in the picture"
    edited[$1,$2]=$3
}
first_with() {  # first_with BIT ROW: print the first column of ROW with BIT
    local c
    for ((c = 0; c < 16; c++)); do
        pattern "$c" "$2"
        [ "$BIT" = "$1" ] && { echo "$c"; return; }
    done
}

# A left click on a white square sets it; a right click on a black one
# clears it.
c=$(first_with 0 5); [ -n "$c" ] || fail "row 5 of the picture is all black"
square "$c" 5; mouse_down 1; mouse_up 1; edit "$c" 5 1
c=$(first_with 1 9); [ -n "$c" ] || fail "row 9 of the picture is all white"
square "$c" 9; mouse_down 3; mouse_up 3; edit "$c" 9 0
# A left drag along row 20 from column 0 to 15 sets every square it
# crosses (the press's own square too).
square 0 20; mouse_down 1
for ((c = 1; c < 16; c++)); do square "$c" 20; done
mouse_up 1
for ((c = 0; c < 16; c++)); do
    pattern "$c" 20
    [ "$BIT" = 1 ] || edited[$c,20]=1
done
[ "${#edited[@]}" -gt 3 ] || fail "row 20 of the picture is already all black"

# OK: the default button.
focus_window "$editor"
press Return
wait_window_gone "$editor"

# Back on Edit Left Image: Generate Character Data is two tab stops before
# it, Copy Data to Clipboard one after Generate.
generate_and_copy shift+Tab shift+Tab
expect_left_glyph_text glyph_bit "$E2E_TMP/expected.txt"
expect_clipboard "$E2E_TMP/expected.txt" \
    "wl-paste does not give the loaded picture's text with exactly the pixels edited by the pointer"

quit_with_escape "$MAIN_WINDOW"
echo "PASS: Load through the file dialog and the editor by pointer on Wayland (scale $SWAY_SCALE)"
