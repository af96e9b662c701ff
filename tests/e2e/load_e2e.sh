#!/usr/bin/env bash
# End to end, under a real X display: Load Left Image through the real file
# dialog (type the picture's path, press Return), accept "Image resized to
# 16x32 pixels", then Generate Character Data and Copy Data to Clipboard.
# The clipboard then holds the data text of that picture beside the
# built-in right glyph. The picture is a 32 x 64 black-and-white PBM made of
# 2 x 2 blocks, so its 16 x 32 resampling is exact and the expected text
# follows from the block pattern alone.
# Usage: load_e2e.sh [--bin path/to/Veltrin]
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
start_xvfb

# The glyph's bit of pixel (x, y): lib.sh's uneven left pattern.

picture="$E2E_TMP/pictures/glyph 32x64.pbm"
mkdir -p "$(dirname "$picture")"
write_pbm "$picture" left_bit 2 "left glyph, each pixel a 2 x 2 block"

start_main_window
focus_window "$MAIN_WINDOW"

# The focus starts on Quit; Load Left Image is the next tab stop.
press Tab space
choose_file "Open" "$picture"
[ "$FILE_DIALOG" != "$MAIN_WINDOW" ] || fail "the file dialog is not a window of its own"

accept_message

# Back on Load Left Image: the data box, Load Right Image, then Generate
# Character Data; Copy Data to Clipboard follows it.
generate_and_copy Tab Tab Tab

# The built-in pair's text with every left glyph digit replaced.
expect_left_glyph_text left_bit "$E2E_TMP/expected.txt"

expect_clipboard "$E2E_TMP/expected.txt" "the clipboard's data text is not that of the loaded picture"

quit_with_escape "$MAIN_WINDOW"
echo "PASS: a picture loaded through the real file dialog reaches the clipboard"
