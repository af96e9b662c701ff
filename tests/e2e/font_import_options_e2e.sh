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
if [ ! -r "$mono" ]; then
    echo "SKIP: $mono is not installed (fonts-dejavu-core)"
    exit 77
fi
data="$(dirname "$VELTRIN_BIN")/veltrin-data"
[ -x "$data" ] || fail "veltrin-data is not beside $VELTRIN_BIN"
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
wait_window "Untitled* - Veltrin Font" 10
fw=$WINDOW
focus_window "$fw"
press ctrl+s
choose_file "Save As" "$E2E_TMP/imported.txt"
wait_window "imported.txt - Veltrin Font" 10
cmp "$E2E_TMP/imported.txt" "$E2E_TMP/expected.txt" || fail "the import differs from veltrin-data font --threshold 100"

focus_window "$fw"
press ctrl+w
wait_exit "$VELTRIN_PID" 10 || fail "closing the saved font window did not end Veltrin"
[ "$EXIT_STATUS" -eq 0 ] || fail "Veltrin ended with status $EXIT_STATUS"
expect_home_untouched
