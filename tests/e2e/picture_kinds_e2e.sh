#!/usr/bin/env bash
# End to end, under a real X display: pictures of the kinds other programs
# write that stricter readers refuse load into the window. Veltrin starts
# with two 16 x 32 pictures on its command line: on the left a plain PBM
# with its bits run together and comments between the rows (as GIMP
# exports them), on the right a plain PGM with comments in its header and
# raster and a maxval of 10. Generate Character Data and Copy Data to
# Clipboard then give the data text of both; a PGM sample past its maxval
# is then refused as damaged on the command line of veltrin-data.
# Usage: picture_kinds_e2e.sh [--bin path/to/Veltrin]
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
start_xvfb

mkdir -p "$E2E_TMP/pictures"
{
    echo "P1"
    echo "# CREATOR: a paint program"
    echo "16 32"
    for ((y = 0; y < 32; y++)); do
        row=
        for ((x = 0; x < 16; x++)); do row+=$(left_bit "$x" "$y"); done
        echo "$row"
        [ $((y % 8)) -ne 7 ] || echo "# row $y"
    done
} >"$E2E_TMP/pictures/packed.pbm"
{
    echo "P2 # grey"
    echo "16 # wide"
    echo "32 10"
    for ((y = 0; y < 32; y++)); do
        row=
        # 1 is ink: any level below the maxval; 10 is white.
        for ((x = 0; x < 16; x++)); do row+="$(( $(right_bit "$x" "$y") ? 3 : 10 )) "; done
        echo "$row# row $y"
    done
} >"$E2E_TMP/pictures/commented.pgm"

start_main_window pictures/packed.pbm pictures/commented.pgm
main=$MAIN_WINDOW
# Both are 16 x 32: no resize message. Load Left Image, the data box, Load
# Right Image, then Generate Character Data; Copy Data to Clipboard follows.
generate_and_copy Tab Tab Tab Tab

pair_text left_bit right_bit >"$E2E_TMP/expected.txt"
expect_clipboard "$E2E_TMP/expected.txt" "the clipboard's data text is not that of the packed PBM and the commented PGM"
quit_with_escape "$main"

# A sample past the maxval is damage, said on the command line.
find_veltrin_data
data=$VELTRIN_DATA
printf 'P2 2 1 10\n32 0\n' >"$E2E_TMP/pictures/past-maxval.pgm"
if "$data" pair "$E2E_TMP/pictures/past-maxval.pgm" "$E2E_TMP/pictures/packed.pbm" >/dev/null 2>"$E2E_TMP/data.log"; then
    fail "veltrin-data took a PGM sample past its maxval"
fi
grep -q "past-maxval.pgm: damaged or cut off" "$E2E_TMP/data.log" || fail "no damage message: $(cat "$E2E_TMP/data.log")"
echo "PASS: a packed plain PBM and a commented PGM load; a sample past its maxval is refused as damaged"
