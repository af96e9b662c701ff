#!/usr/bin/env bash
# End to end, under a real X display: `Veltrin --font` on a font sheet (a
# picture), one change, Ctrl+S. The window is untitled, so Save asks for a
# name (the sheet's, as .txt, is proposed: Return takes it) and writes the
# data text there; the sheet itself stays byte for byte as it was.
# Usage: font_sheet_save_e2e.sh [--bin path/to/Veltrin]
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
start_xvfb

find_veltrin_data
data_bin=$VELTRIN_DATA
sheet="$E2E_TMP/glyphs.png"
"$data_bin" unpack "$(golden_file font_corners.txt)" --sheet "$sheet" || fail "veltrin-data could not write the sheet"
cp "$sheet" "$E2E_TMP/before.png"

start_veltrin --font "$sheet"
wait_window "Untitled - Veltrin Font" 15
fw=$WINDOW
focus_window "$fw"
press ctrl+shift+n
wait_window "Untitled* - Veltrin Font" 5
press ctrl+s
wait_window "Save As" 10
focus_window "$WINDOW"
press Return
wait_window "glyphs.txt - Veltrin Font" 10
cmp -s "$sheet" "$E2E_TMP/before.png" || fail "Save wrote over the sheet"
head -c 14 "$E2E_TMP/glyphs.txt" | grep -q "LONG %" || fail "no data text in glyphs.txt"
focus_window "$fw"
press ctrl+w
wait_exit "$VELTRIN_PID" 10 || fail "Veltrin did not end when its only window closed"
