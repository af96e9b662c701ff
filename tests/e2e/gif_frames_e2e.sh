#!/usr/bin/env bash
# End to end, under a real X display: GIF first frames as viewers show
# them. Veltrin starts with two 16 x 32 GIFs on its command line: on the
# left a frame of two images without a delay between them (the top half
# with the global colour table, the bottom half with a table of its own,
# its indices the other way round) and then, after the bottom half's
# delay, a third image of all black that belongs to the next frame; on the
# right a GIF with no colour table at all (index 0 black, 1 white), codes
# of 12 bits from the first (a minimum code size of 11) and its data
# ending right after the last sub-block, with no terminator and no
# trailer. Generate Character Data and Copy Data to Clipboard then give the
# data text of both. veltrin-data, whose glyph sink takes an interlaced
# GIF's passes as they come, gives the same text for the left glyph as an
# interlaced GIF of 64 x 128 (each glyph pixel 4 x 4).
# Usage: gif_frames_e2e.sh [--bin path/to/Veltrin]
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
start_xvfb

mkdir -p "$E2E_TMP/pictures"
python3 - "$E2E_TMP/pictures" <<'PY'
import struct, sys

def left_bit(x, y): return 1 if ((x * 3 + y * 5 + x * y // 4) % 7) < 3 else 0
def right_bit(x, y): return 1 if ((x * 5 + y * 3 + (x ^ y)) % 5) < 2 else 0

def lzw(pixels, code_size):
    # A clear code before every pixel: the codes stay code_size + 1 bits.
    width, clear, acc, bits, out = code_size + 1, 1 << code_size, 0, 0, bytearray()
    for code in [c for p in pixels for c in (clear, p)] + [clear + 1]:
        acc |= code << bits
        bits += width
        while bits >= 8:
            out.append(acc & 0xFF); acc >>= 8; bits -= 8
    if bits:
        out.append(acc & 0xFF)
    return bytes(out)

def blocks(data):
    return b''.join(bytes([len(data[i:i + 255])]) + data[i:i + 255] for i in range(0, len(data), 255))

def image(left, top, w, h, pixels, code_size, table=b''):
    flags = 0x80 if table else 0
    return (b',' + struct.pack('<HHHHB', left, top, w, h, flags) + table + bytes([code_size])
            + blocks(lzw(pixels, code_size)) + b'\0')

def control(delay):
    return b'\x21\xF9\x04\x00' + struct.pack('<H', delay) + b'\0\0'

white_black, black_white = b'\xFF\xFF\xFF\x00\x00\x00', b'\x00\x00\x00\xFF\xFF\xFF'
top = [left_bit(x, y) for y in range(16) for x in range(16)]
bottom = [1 - left_bit(x, y) for y in range(16, 32) for x in range(16)]
left = (b'GIF89a' + struct.pack('<HHBBB', 16, 32, 0x80, 0, 0) + white_black
        + control(0) + image(0, 0, 16, 16, top, 2)
        + control(50) + image(0, 16, 16, 16, bottom, 2, black_white)
        + control(50) + image(0, 0, 16, 32, [1] * 512, 2) + b';')
open(sys.argv[1] + '/two-halves.gif', 'wb').write(left)
pixels = [1 - right_bit(x, y) for y in range(32) for x in range(16)]
data = lzw(pixels, 11)
right = (b'GIF89a' + struct.pack('<HHBBB', 16, 32, 0, 0, 0)
         + b',' + struct.pack('<HHHHB', 0, 0, 16, 32, 0) + bytes([11]) + blocks(data))
open(sys.argv[1] + '/no-table.gif', 'wb').write(right)
big = [left_bit(x // 4, y // 4) for y in range(128) for x in range(64)]
passes = [y for start, step in ((0, 8), (4, 8), (2, 4), (1, 2)) for y in range(start, 128, step)]
rows = [p for y in passes for p in big[y * 64:(y + 1) * 64]]
interlaced = (b'GIF89a' + struct.pack('<HHBBB', 64, 128, 0x80, 0, 0) + white_black
              + b',' + struct.pack('<HHHHB', 0, 0, 64, 128, 0x40) + bytes([2]) + blocks(lzw(rows, 2)) + b'\0;')
open(sys.argv[1] + '/interlaced.gif', 'wb').write(interlaced)
PY

start_main_window pictures/two-halves.gif pictures/no-table.gif
main=$MAIN_WINDOW
# Both are 16 x 32: no resize message. Load Left Image, the data box, Load
# Right Image, then Generate Character Data; Copy Data to Clipboard follows.
generate_and_copy Tab Tab Tab Tab

pair_text left_bit right_bit >"$E2E_TMP/expected.txt"
expect_clipboard "$E2E_TMP/expected.txt" "the clipboard's data text is not that of the composed GIF frame and the GIF without a table"
quit_with_escape "$main"

find_veltrin_data
"$VELTRIN_DATA" pair "$E2E_TMP/pictures/interlaced.gif" "$E2E_TMP/pictures/no-table.gif" -o "$E2E_TMP/data.txt" \
    || fail "veltrin-data refused the interlaced GIF"
cmp -s "$E2E_TMP/data.txt" "$E2E_TMP/expected.txt" || fail "the interlaced GIF's data text differs: $(diff "$E2E_TMP/data.txt" "$E2E_TMP/expected.txt" | head -5)"
echo "PASS: a GIF frame of two images loads composed, up to its first delay; a GIF with no colour table, 12-bit codes and no trailer loads; an interlaced GIF's data text is its glyph's"
