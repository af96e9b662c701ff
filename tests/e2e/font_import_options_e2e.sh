#!/usr/bin/env bash
# End to end, under a real X display: `Veltrin --font` on DejaVu Sans Mono
# opens the Import Font dialog; a threshold typed into it (reached by its
# key, Alt+R) renders the font antialiased and thresholded, and the text
# saved after OK equals, byte for byte, what `veltrin-data font
# --threshold` makes of the same font. The same without the threshold
# differs, so the option is seen to have reached the import.
# Usage: font_import_options_e2e.sh [--bin path/to/Veltrin]
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

mono=/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf
require_file "$mono" fonts-dejavu-core
find_veltrin_data
data=$VELTRIN_DATA
"$data" font "$mono" --threshold 100 -o "$E2E_TMP/expected.txt" 2>/dev/null || fail "veltrin-data font --threshold failed"
"$data" font "$mono" -o "$E2E_TMP/default.txt" 2>/dev/null || fail "veltrin-data font failed"
! cmp -s "$E2E_TMP/expected.txt" "$E2E_TMP/default.txt" || fail "--threshold 100 does not change this font's text"

start_xvfb
start_veltrin --font "$mono"
wait_window "Import Font" 15
dialog=$WINDOW
focus_window "$dialog"
press alt+r ctrl+a
type_text "100"
press Tab
press Return
wait_window_gone "$dialog"
save_new_font "$E2E_TMP/imported.txt"
fw=$FONT_WINDOW
cmp "$E2E_TMP/imported.txt" "$E2E_TMP/expected.txt" || fail "the import differs from veltrin-data font --threshold 100"

focus_window "$fw"
press ctrl+w
expect_clean_exit "closing the saved font window"
