#!/usr/bin/env bash
# End to end, under a real X display: raw portable maps with a comment right
# after the last number of their header load into the window (the comment's
# line end is the one byte before the raster); then veltrin-data reads large
# pictures from a pipe as they are decoded: a 1600 x 3200 graymap and a
# top-down bitmap on standard input give the glyph of the same file read
# from disk, a cut-off one is refused as damaged, a header claiming
# 4294967295 x 4294967295 pixels is refused with those numbers, and an
# endless stream of zeros is refused at once as no picture.
# Usage: picture_streams_e2e.sh [--bin path/to/Veltrin]
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
require_tools "python3 writes the large pictures" python3
start_xvfb

mkdir -p "$E2E_TMP/pictures"
glyph_bits() {
    local bits=$1 x y out=
    for ((y = 0; y < 32; y++)); do
        for ((x = 0; x < 16; x++)); do out+=$("$bits" "$x" "$y"); done
    done
    echo "$out"
}
left=$(glyph_bits left_bit)
right=$(glyph_bits right_bit)

# WHICH BITS SCALE FILE: the glyph BITS (1 is ink), each pixel SCALE x SCALE,
# as a raw graymap with a comment after its maxval (pgm), a raw bitmap with
# a comment after its height (pbm) or a top-down 8-bit bitmap (bmp).
make_picture() {
    python3 - "$@" <<'PY'
import struct, sys
kind, bits, scale, path = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
w, h = 16 * scale, 32 * scale
def row(y):
    return [bits[(y // scale) * 16 + x // scale] == '1' for x in range(w)]
with open(path, 'wb') as f:
    if kind == 'pgm':
        f.write(b'P5 %d %d 255#made here\n' % (w, h))
        for y in range(h):
            f.write(bytes(0 if ink else 255 for ink in row(y)))
    elif kind == 'pbm':
        f.write(b'P4\n%d %d# made here\n' % (w, h))
        for y in range(h):
            r = row(y)
            f.write(bytes(sum(0x80 >> i for i in range(8) if x + i < w and r[x + i]) for x in range(0, w, 8)))
    else:
        stride = (w + 3) // 4 * 4
        off = 14 + 40 + 8
        f.write(b'BM' + struct.pack('<IHHI', off + stride * h, 0, 0, off))
        f.write(struct.pack('<IiiHHIIiiII', 40, w, -h, 1, 8, 0, stride * h, 2835, 2835, 2, 0))
        f.write(bytes([255, 255, 255, 0, 0, 0, 0, 0]))
        for y in range(h):
            f.write(bytes(1 if ink else 0 for ink in row(y)) + bytes(stride - w))
PY
}
make_picture pgm "$left" 1 "$E2E_TMP/pictures/left.pgm"
make_picture pbm "$right" 1 "$E2E_TMP/pictures/right.pbm"

start_main_window pictures/left.pgm pictures/right.pbm
main=$MAIN_WINDOW
# Both are 16 x 32: no resize message. Load Left Image, the data box, Load
# Right Image, then Generate Character Data; Copy Data to Clipboard follows.
generate_and_copy Tab Tab Tab Tab
pair_text left_bit right_bit >"$E2E_TMP/expected.txt"
expect_clipboard "$E2E_TMP/expected.txt" "the clipboard's data text is not that of the two commented maps"
quit_with_escape "$main"

find_veltrin_data
data=$VELTRIN_DATA
make_picture pgm "$left" 100 "$E2E_TMP/pictures/big.pgm"
make_picture bmp "$left" 100 "$E2E_TMP/pictures/big.bmp"
for big in big.pgm big.bmp; do
    "$data" pair "$E2E_TMP/pictures/$big" "$E2E_TMP/pictures/right.pbm" -o "$E2E_TMP/file.txt" 2>"$E2E_TMP/data.log" ||
        fail "veltrin-data refused $big: $(cat "$E2E_TMP/data.log")"
    cmp -s "$E2E_TMP/file.txt" "$E2E_TMP/expected.txt" || fail "$big does not give the glyph of its 16 x 32 original"
    cat "$E2E_TMP/pictures/$big" | "$data" pair - "$E2E_TMP/pictures/right.pbm" -o "$E2E_TMP/pipe.txt" \
        2>"$E2E_TMP/data.log" || fail "veltrin-data refused $big on standard input: $(cat "$E2E_TMP/data.log")"
    cmp -s "$E2E_TMP/pipe.txt" "$E2E_TMP/expected.txt" || fail "$big on standard input gives another glyph"
    if head -c -1000 "$E2E_TMP/pictures/$big" | "$data" pair - "$E2E_TMP/pictures/right.pbm" \
        -o "$E2E_TMP/cut.txt" 2>"$E2E_TMP/data.log"; then
        fail "veltrin-data took a cut-off $big from standard input"
    fi
    grep -q "standard input: damaged or cut off" "$E2E_TMP/data.log" || fail "no damage message: $(cat "$E2E_TMP/data.log")"
done

printf 'P5 4294967295 4294967295 255\n' >"$E2E_TMP/pictures/huge.pgm"
if "$data" pair "$E2E_TMP/pictures/huge.pgm" "$E2E_TMP/pictures/right.pbm" >/dev/null 2>"$E2E_TMP/data.log"; then
    fail "veltrin-data took a 4294967295 x 4294967295 graymap"
fi
grep -q "huge.pgm: too large: 4294967295 x 4294967295 pixels, the limit is 256 megapixels" "$E2E_TMP/data.log" ||
    fail "the claimed size is not named: $(cat "$E2E_TMP/data.log")"

if timeout 20 "$data" pair - "$E2E_TMP/pictures/right.pbm" </dev/zero >/dev/null 2>"$E2E_TMP/data.log"; then
    fail "veltrin-data took zeros for a picture"
fi
grep -q "standard input: not a picture of a supported type" "$E2E_TMP/data.log" ||
    fail "endless zeros not refused as no picture: $(cat "$E2E_TMP/data.log")"
echo "PASS: commented raw maps load; large pictures on standard input load as from disk, cut off are refused, claimed sizes are named, zeros are no picture"
