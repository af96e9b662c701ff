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

# The glyph's bit of pixel (x, y): an uneven pattern, different in every row.
bit() { echo $(((($1 * 3 + $2 * 5 + $1 * $2 / 4) % 7) < 3 ? 1 : 0)); }

picture="$E2E_TMP/pictures/glyph 32x64.pbm"
mkdir -p "$(dirname "$picture")"
{
    echo "P1"
    echo "# left glyph, each pixel a 2 x 2 block"
    echo "32 64"
    for ((py = 0; py < 64; py++)); do
        row=
        for ((px = 0; px < 32; px++)); do
            row+="$(bit $((px / 2)) $((py / 2))) "
        done
        echo "$row"
    done
} >"$picture"

start_veltrin
wait_window "Talvern Interleaved Character Generator"
main=$WINDOW
focus_window "$main"

# The focus starts on Quit; Load Left Image is the next tab stop.
press Tab space
wait_window "Open"
dialog=$WINDOW
[ "$dialog" != "$main" ] || fail "the file dialog is not a window of its own"
focus_window "$dialog"
# The name box has the focus; select what it holds and type over it.
press ctrl+a
type_text "$picture"
press Return
wait_window_gone "$dialog"

accept_message

# Back on Load Left Image: the data box, Load Right Image, then Generate
# Character Data; Copy Data to Clipboard follows it.
focus_window "$main"
press Tab Tab Tab space
press Tab space
accept_message

# The built-in pair's text with every left glyph digit replaced.
mapfile -t lines <"$(golden_file builtin_pair.txt)"
[ "${#lines[@]}" -eq 32 ] || fail "the golden text has ${#lines[@]} lines"
for ((y = 0; y < 32; y++)); do
    line=${lines[$y]}
    for ((x = 0; x < 16; x++)); do
        pos=$(left_digit_pos "$x")
        line="${line:0:$pos}$(bit "$x" "$y")${line:$((pos + 1))}"
    done
    lines[$y]=$line
done
printf '%s\n' "${lines[@]}" >"$E2E_TMP/expected.txt"

expect_clipboard "$E2E_TMP/expected.txt" "the clipboard's data text is not that of the loaded picture"

quit_with_escape "$main"
echo "PASS: a picture loaded through the real file dialog reaches the clipboard"
