#!/usr/bin/env bash
# End to end, under a real X display: `Veltrin --font` on the Terminus
# console font opens the Import Font dialog on it; OK imports every
# character, Save (through the real file dialog) writes the data text, and
# it equals, byte for byte, what `veltrin-data font` makes of the same font.
# Export Sheet writes a picture that `veltrin-data sheet` reads back to the
# same text. Saved, the window closes without a question and the program
# ends.
# Usage: font_import_e2e.sh [--bin path/to/Veltrin]
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

terminus=/usr/share/consolefonts/Lat15-Terminus32x16.psf.gz
if [ ! -r "$terminus" ]; then
    echo "SKIP: $terminus is not installed (console-setup-linux)"
    exit 77
fi
data="$(dirname "$VELTRIN_BIN")/veltrin-data"
[ -x "$data" ] || fail "veltrin-data is not beside $VELTRIN_BIN"
"$data" font "$terminus" -o "$E2E_TMP/expected.txt" 2>/dev/null || fail "veltrin-data font failed"

start_xvfb
start_veltrin --font "$terminus"
wait_window "Import Font" 15
dialog=$WINDOW
focus_window "$dialog"
press Return
wait_window_gone "$dialog"
wait_window "Untitled* - Veltrin Font" 10
fw=$WINDOW
focus_window "$fw"
press ctrl+s
choose_file "Save As" "$E2E_TMP/imported.txt"
wait_window "imported.txt - Veltrin Font" 10
cmp "$E2E_TMP/imported.txt" "$E2E_TMP/expected.txt" || fail "the imported font differs from veltrin-data font's text"

focus_window "$fw"
press ctrl+e
choose_file "Save As" "$E2E_TMP/sheet.png"
"$data" sheet "$E2E_TMP/sheet.png" -o "$E2E_TMP/from-sheet.txt" || fail "veltrin-data sheet refused the exported sheet"
cmp "$E2E_TMP/from-sheet.txt" "$E2E_TMP/expected.txt" || fail "the exported sheet does not read back to the font's text"

focus_window "$fw"
press ctrl+w
wait_exit "$VELTRIN_PID" 10 || fail "closing the saved font window did not end Veltrin"
[ "$EXIT_STATUS" -eq 0 ] || fail "Veltrin ended with status $EXIT_STATUS"
expect_home_untouched
