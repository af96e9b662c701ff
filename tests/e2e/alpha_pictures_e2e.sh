#!/usr/bin/env bash
# End to end, under a real X display: pictures with alpha load as their
# true glyphs. On the left a palette TIFF whose pixels carry an alpha
# sample beside the index (ink: black, opaque; paper: white and opaque, or
# black and wholly transparent); on the right a PNG with alpha whose ink is
# near-white (254, 254, 254) at alpha 64 and whose paper is exact white at
# the same alpha, or a colour wholly transparent. Generate Character Data
# and Copy Data to Clipboard give the data text of both glyphs, and so does
# veltrin-data.
# Usage: alpha_pictures_e2e.sh [--bin path/to/Veltrin]
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
command -v python3 >/dev/null 2>&1 || skip "python3 is missing"
start_xvfb

glyph_bits() {
    local bits=$1 x y out=
    for ((y = 0; y < 32; y++)); do
        for ((x = 0; x < 16; x++)); do out+=$("$bits" "$x" "$y"); done
    done
    echo "$out"
}

mkdir -p "$E2E_TMP/pictures"
python3 - "$(glyph_bits left_bit)" "$(glyph_bits right_bit)" "$E2E_TMP/pictures" <<'PY' || fail "could not make the pictures"
import struct, sys, zlib
left, right, folder = sys.argv[1], sys.argv[2], sys.argv[3]

# The palette TIFF: 8-bit index and 8-bit unassociated alpha, one strip.
# Map: 0 black, 1 white, the rest mid grey.
pixels = bytearray()
for i, bit in enumerate(left):
    x, y = i % 16, i // 16
    if bit == '1':
        pixels += bytes([0, 255])
    elif (x + y) % 2:
        pixels += bytes([1, 255])
    else:
        pixels += bytes([0, 0])
colour_map = [0, 65535] + [32896] * 254
entries = [  # tag, type (3 SHORT, 4 LONG), values
    (256, 3, [16]), (257, 3, [32]), (258, 3, [8, 8]), (259, 3, [1]), (262, 3, [3]),
    (273, 4, [0]), (277, 3, [2]), (278, 3, [32]), (279, 4, [len(pixels)]), (284, 3, [1]),
    (320, 3, colour_map * 3), (338, 3, [2]),
]
directory_size = 2 + 12 * len(entries) + 4
extra_at = 8 + directory_size
extra = b''
directory = struct.pack('<H', len(entries))
strip_at = extra_at + 2 * len(colour_map) * 3
for tag, kind, values in entries:
    if tag == 273:
        values = [strip_at]
    data = b''.join(struct.pack('<H' if kind == 3 else '<I', v) for v in values)
    if len(data) > 4:
        directory += struct.pack('<HHII', tag, kind, len(values), extra_at + len(extra))
        extra += data
    else:
        directory += struct.pack('<HHI', tag, kind, len(values)) + data.ljust(4, b'\0')
directory += struct.pack('<I', 0)
assert extra_at + len(extra) == strip_at
with open(folder + '/palette-alpha.tif', 'wb') as f:
    f.write(b'II*\0' + struct.pack('<I', 8) + directory + extra + bytes(pixels))

# The PNG: 8-bit RGBA.
raw = b''
for y in range(32):
    raw += b'\0'
    for x in range(16):
        if right[y * 16 + x] == '1':
            raw += bytes([254, 254, 254, 64])
        elif (x + y) % 2:
            raw += bytes([255, 255, 255, 64])
        else:
            raw += bytes([10, 20, 30, 0])
def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
with open(folder + '/near-white-alpha.png', 'wb') as f:
    f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 16, 32, 8, 6, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b''))
PY

start_main_window pictures/palette-alpha.tif pictures/near-white-alpha.png
main=$MAIN_WINDOW
# Both are 16 x 32: no resize message. Load Left Image, the data box, Load
# Right Image, then Generate Character Data; Copy Data to Clipboard follows.
generate_and_copy Tab Tab Tab Tab

pair_text left_bit right_bit >"$E2E_TMP/expected.txt"
expect_clipboard "$E2E_TMP/expected.txt" \
    "the clipboard's data text is not that of the palette TIFF with alpha and the near-white PNG"
quit_with_escape "$main"

find_veltrin_data
"$VELTRIN_DATA" pair "$E2E_TMP/pictures/palette-alpha.tif" "$E2E_TMP/pictures/near-white-alpha.png" \
    >"$E2E_TMP/data.txt" 2>"$E2E_TMP/data.log" || fail "veltrin-data failed: $(cat "$E2E_TMP/data.log")"
cmp -s "$E2E_TMP/expected.txt" "$E2E_TMP/data.txt" || fail "veltrin-data's text differs from the expected pair"
echo "PASS: a palette TIFF with alpha and near-white ink at partial alpha load as their glyphs"
