#!/usr/bin/env bash
# End to end, under a real X display: raw longs (the bytes form) whose
# first bytes happen to be a PNG's signature. Named .bin, as Export Data
# names the bytes form, the file opens in the font window as data, from
# Veltrin's command line and through the font window's Open, and Copy All
# Data Text gives its longs; named otherwise, its content decides.
# Usage: bytes_named_data_e2e.sh [--bin path/to/Veltrin]
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
start_xvfb
export XDG_DATA_HOME="$E2E_TMP/data"

# One block: long 0 is the bytes 89 50 4E 47 (a PNG's first four), little
# end first 0x474E5089; long 1 is 0D 0A 1A 0A, 0x0A1A0A0D; the rest zero.
{
    printf '\211PNG\r\n\032\n'
    head -c 120 /dev/zero
} >"$E2E_TMP/glyphs.bin"
cp "$E2E_TMP/glyphs.bin" "$E2E_TMP/again.bin"

start_veltrin glyphs.bin
wait_window "glyphs.bin - Veltrin Font" 15
font_window=$WINDOW
focus_window "$font_window"
press ctrl+shift+c
text=$(clipboard_text | tr -d '\r')
first=$(printf '%s\n' "$text" | sed -n 1p)
second=$(printf '%s\n' "$text" | sed -n 2p)
[ "$first" = "        LONG %01000111_01001110_01010000_10001001" ] ||
    fail "long 0 of glyphs.bin is not 0x474E5089: $first"
[ "$second" = "        LONG %00001010_00011010_00001010_00001101" ] ||
    fail "long 1 of glyphs.bin is not 0x0A1A0A0D: $second"

# The font window's Open on the other .bin file.
press ctrl+o
choose_file "Open" "$E2E_TMP/again.bin"
wait_window "again.bin - Veltrin Font" 10
focus_window "$font_window"
press ctrl+w
expect_clean_exit "closing the font window"
echo "PASS: bytes data named .bin opens as data whatever its first bytes"
