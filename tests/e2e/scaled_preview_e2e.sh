#!/usr/bin/env bash
# End to end, under a real X display with Qt's scaling at 1.5x and 2x: the
# previews draw each glyph pixel as a square of a whole number of device
# pixels (1 at 1.5x, 2 at 2x), never 1 and 2 in turn. The screenshot of the
# window must hold the built-in left glyph (res/glyph_left.bmp) at exactly
# that scale, pixel for pixel.
# Usage: scaled_preview_e2e.sh [--bin path/to/Veltrin]
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
command -v compare >/dev/null 2>&1 && command -v import >/dev/null 2>&1 ||
    skip "ImageMagick (compare, import) is not installed"
start_xvfb

for case in "1.5 1" "2 2"; do
    read -r factor scale <<<"$case"
    QT_SCALE_FACTOR=$factor start_main_window
    main=$MAIN_WINDOW
    sleep 0.5
    screenshot "$main" "$E2E_TMP/main-$factor.png"
    convert "$E2E_SOURCE_DIR/res/glyph_left.bmp" -filter point -scale "$((100 * scale))%" \
        "$E2E_TMP/glyph-$scale.png"
    # The left preview is in the window's top left quarter.
    convert "$E2E_TMP/main-$factor.png" -gravity northwest -crop 25%x40%+0+0 +repage "$E2E_TMP/corner-$factor.png"
    found=$(compare -metric AE -subimage-search "$E2E_TMP/corner-$factor.png" "$E2E_TMP/glyph-$scale.png" null: 2>&1)
    case "$found" in
    "0 "*) ;;
    *) fail "at ${factor}x the window does not show the left glyph at $scale device pixels a pixel ($found)" ;;
    esac
    quit_with_escape "$main"
done
echo "PASS: at 1.5x and 2x the previews draw whole device pixels"
