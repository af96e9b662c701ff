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
require_file "$terminus" console-setup-linux
find_veltrin_data
data=$VELTRIN_DATA
"$data" font "$terminus" -o "$E2E_TMP/expected.txt" 2>/dev/null || fail "veltrin-data font failed"

start_xvfb
start_veltrin --font "$terminus"
wait_window "Import Font" 15
dialog=$WINDOW
focus_window "$dialog"
press Return
wait_window_gone "$dialog"
save_new_font "$E2E_TMP/imported.txt"
fw=$FONT_WINDOW
cmp "$E2E_TMP/imported.txt" "$E2E_TMP/expected.txt" || fail "the imported font differs from veltrin-data font's text"

focus_window "$fw"
press ctrl+e
choose_file "Export Sheet" "$E2E_TMP/sheet.png"
"$data" sheet "$E2E_TMP/sheet.png" -o "$E2E_TMP/from-sheet.txt" || fail "veltrin-data sheet refused the exported sheet"
cmp "$E2E_TMP/from-sheet.txt" "$E2E_TMP/expected.txt" || fail "the exported sheet does not read back to the font's text"

focus_window "$fw"
press ctrl+w
expect_clean_exit "closing the saved font window"
