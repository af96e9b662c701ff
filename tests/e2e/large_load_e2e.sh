#!/usr/bin/env bash
# End to end, under a real X display: Load Left Image with a 6,400 x 12,800
# colour PNG (82 megapixels; Qt 6.4's own readers refuse anything over
# 128 MB, about 5,600 x 5,600 colour pixels). The load succeeds, "Image
# resized to 16x32 pixels" is accepted, and the clipboard then holds the
# data text of the picture's pattern beside the built-in right glyph. The
# window resamples the picture as it is decoded, as veltrin-data does: its
# peak resident size stays far below the file's bytes (read whole, an
# uncompressed 246 MB) and the picture's (246 MB more) together.
# Usage: large_load_e2e.sh [--bin path/to/Veltrin]; VELTRIN_E2E_BIGPICTURE
# names the program that writes the picture.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
[ -x "${VELTRIN_E2E_BIGPICTURE:-}" ] || fail "no picture writer (VELTRIN_E2E_BIGPICTURE)"
start_xvfb

# The glyph's bit of pixel (x, y): an uneven pattern, different in every row.
bit() { echo $(((($1 * 5 + $2 * 3 + $1 * $2 / 3) % 7) < 3 ? 1 : 0)); }

picture="$E2E_TMP/pictures/large glyph.png"
mkdir -p "$(dirname "$picture")"
for ((y = 0; y < 32; y++)); do
    row=
    for ((x = 0; x < 16; x++)); do row+=$(bit "$x" "$y"); done
    echo "$row"
done | QT_QPA_PLATFORM=offscreen "$VELTRIN_E2E_BIGPICTURE" 400 "$picture" || fail "cannot write the picture"

start_main_window
focus_window "$MAIN_WINDOW"

press Tab space
choose_file "Open" "$picture"

accept_message

generate_and_copy Tab Tab Tab

expect_left_glyph_text bit "$E2E_TMP/expected.txt"

expect_clipboard "$E2E_TMP/expected.txt" "the clipboard's data text is not that of the large picture"

# (Not under the sanitizers, whose quarantine keeps freed memory resident.)
if [ -z "${VELTRIN_E2E_SANITIZED:-}" ]; then
    peak_kb=$(awk '/^VmHWM:/ { print $2 }' "/proc/$VELTRIN_PID/status" 2>/dev/null)
    [ -n "$peak_kb" ] || fail "cannot read the window's peak resident size"
    file_kb=$(($(stat -c %s "$picture") / 1024))
    [ "$peak_kb" -lt $((file_kb + 150 * 1024)) ] ||
        fail "the window's peak is $((peak_kb / 1024)) MB for a file of $((file_kb / 1024)) MB, as if it held the whole picture"
fi

quit_with_escape "$MAIN_WINDOW"
echo "PASS: an 82-megapixel colour picture loads through the real file dialog, in the memory of its rows"
