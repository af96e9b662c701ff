#!/usr/bin/env bash
# End to end, under a real X display: file names that are not UTF-8, as an
# old archive or another system leaves them (Latin-1 bytes, bytes that
# start no UTF-8 sequence). Veltrin loads two such pictures named on its
# command line, and Generate Character Data and Copy Data to Clipboard give
# their data text; a picture whose name holds a newline, an escape sequence
# and such a byte fails to load with a message that shows the name escaped.
# Under the C locale, the font window opens a data text named so, shows
# the name escaped in its title, and its Save writes that very file, with
# no file of another name beside it; its Open takes such a file typed into
# Qt's file dialog as the dialog lists it.
# Usage: byte_names_e2e.sh [--bin path/to/Veltrin]
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
start_xvfb
export XDG_DATA_HOME="$E2E_TMP/data"

mkdir -p "$E2E_TMP/pictures"
left=$(printf 'pictures/left\351.pbm')
right=$(printf 'pictures/right\377\376.pbm')
write_pbm "$E2E_TMP/$left" left_bit 1
write_pbm "$E2E_TMP/$right" right_bit 1

export LANG=C.UTF-8 LC_ALL=C.UTF-8
start_main_window "$left" "$right"
main=$MAIN_WINDOW
generate_and_copy Tab Tab Tab Tab
pair_text left_bit right_bit >"$E2E_TMP/expected.txt"
expect_clipboard "$E2E_TMP/expected.txt" "the data text is not that of the two pictures named by their bytes"
quit_with_escape "$main"

# A name that would drive the terminal or fake a line: the message shows it
# escaped.
crafted=$(printf 'pictures/bad\n\033[31m\351.png')
printf 'not a picture' >"$E2E_TMP/$crafted"
start_main_window "$crafted"
main=$MAIN_WINDOW
read_message
expect_message "File not found or invalid format" 'pictures/bad\n\x1b[31m\xe9.png'
case "$MESSAGE" in
*$'\033'*) fail "the message holds the escape character itself: $MESSAGE" ;;
esac
quit_with_escape "$main"

# The font window under the C locale: a data text named by its bytes opens,
# its title shows the name escaped, and Save writes the same file.
export LANG=C LC_ALL=C
mkdir -p "$E2E_TMP/fonts"
font=$(printf 'fonts/font\351.txt')
for y in $(seq 1 32); do
    printf '        LONG %%00000000_00000000_00000000_00000000\r\n'
done >"$E2E_TMP/$font"
before=$(cksum <"$E2E_TMP/$font")
start_veltrin "$font"
wait_window 'font\xe9.txt - Veltrin Font' 15
font_window=$WINDOW
focus_window "$font_window"
# Invert character 0 (the left glyph of block 0), then save.
press ctrl+shift+n
wait_window 'font\xe9.txt* - Veltrin Font' 5
press ctrl+s
wait_window 'font\xe9.txt - Veltrin Font' 5
[ "$(cksum <"$E2E_TMP/$font")" != "$before" ] || fail "Save did not write the file named by its bytes"
grep -q 'LONG %01010101_01010101_01010101_01010101' "$E2E_TMP/$font" ||
    fail "the saved file does not hold the inverted glyph: $(head -n 2 "$E2E_TMP/$font")"
listing=$(cd "$E2E_TMP/fonts" && ls -A)
[ "$listing" = "$(printf 'font\351.txt')" ] || fail "the fonts folder holds other names: $(printf '%s' "$listing" | od -c)"
# Qt's file dialog lists a byte that is not UTF-8 as U+FFFD: the name
# typed as the dialog shows it opens the one file of the folder shown so
# (xdotool types it under a UTF-8 locale; Veltrin runs under C).
other=$(printf 'fonts/other\351.txt')
cp "$E2E_TMP/$font" "$E2E_TMP/$other"
press ctrl+o
LC_ALL=C.UTF-8 LANG=C.UTF-8 choose_file "Open" "$E2E_TMP/fonts/other$(printf '\357\277\275').txt"
wait_window 'other\xe9.txt - Veltrin Font' 10
focus_window "$font_window"
press ctrl+w
wait_window_gone "$font_window"
wait_exit "$VELTRIN_PID" 10 || fail "Veltrin did not end when its font window closed"

echo "PASS: pictures and a data text named by bytes that are not UTF-8, loaded, saved and shown escaped"
