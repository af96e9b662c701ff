#!/usr/bin/env bash
# End to end, under a real X display: Load Left Image with a fax-coded
# (Group 4) TIFF of 67,108,864 x 2 pixels, coded here by hand: row 0 black
# in its first sixteenth, row 1 white. The load succeeds (such rows were
# refused as too large to decode), "Image resized to 16x32 pixels" is
# accepted, and the clipboard holds the glyph's text: glyph rows 0 to 15
# have their first column set, beside the built-in right glyph.
# Usage: wide_fax_e2e.sh [--bin path/to/Veltrin]
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
command -v python3 >/dev/null 2>&1 || skip "python3 is missing"
start_xvfb

picture="$E2E_TMP/pictures/wide fax.tif"
mkdir -p "$(dirname "$picture")"
python3 - "$picture" <<'PY' || fail "could not make the picture"
import struct, sys
width, ink = 67108864, 67108864 // 16
bits = ''
# Row 0 against a white row: horizontal mode, white run 0, then a black
# run of `ink` (make-up codes of 2,560, one of 1,024, terminating 0), then
# white to the end (vertical mode, no offset).
bits += '001' + '00110101'
run = ink
while run >= 2560:
    bits += '000000011111'
    run -= 2560
assert run == 1024
bits += '0000001110100' + '0000110111'
bits += '1'
# Row 1 against row 0: pass over its black run, then white to the end.
bits += '0001' + '1'
# The end of the data: two end-of-line codes.
bits += '000000000001' * 2
bits += '0' * (-len(bits) % 8)
data = bytes(int(bits[i:i + 8], 2) for i in range(0, len(bits), 8))
entries = [(256, 4, width), (257, 3, 2), (258, 3, 1), (259, 3, 4), (262, 3, 0),
           (273, 4, 0), (277, 3, 1), (278, 3, 2), (279, 4, len(data))]
strip_at = 8 + 2 + 12 * len(entries) + 4
directory = struct.pack('<H', len(entries))
for tag, kind, value in entries:
    if tag == 273:
        value = strip_at
    directory += struct.pack('<HHI', tag, kind, 1) + struct.pack('<I' if kind == 4 else '<HH', *([value] if kind == 4 else [value, 0]))
directory += struct.pack('<I', 0)
with open(sys.argv[1], 'wb') as f:
    f.write(b'II*\0' + struct.pack('<I', 8) + directory + data)
PY

bit() { echo $(( $1 == 0 && $2 < 16 ? 1 : 0 )); }

start_main_window
focus_window "$MAIN_WINDOW"
press Tab space
choose_file "Open" "$picture"
accept_message
generate_and_copy Tab Tab Tab

expect_left_glyph_text bit "$E2E_TMP/expected.txt"
expect_clipboard "$E2E_TMP/expected.txt" "the clipboard's data text is not that of the wide fax-coded picture"
quit_with_escape "$MAIN_WINDOW"
echo "PASS: a fax-coded TIFF of 67,108,864 x 2 pixels loads through the real file dialog"
