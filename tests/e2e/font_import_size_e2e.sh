#!/usr/bin/env bash
# End to end, under a real X display: in the Import Font dialog on DejaVu
# Sans Mono, Up twice on the "Automatic" size (reached by Alt+S) starts
# from the automatic size, 26 pixels per em, and goes on to 27: the text
# saved after OK equals what `veltrin-data font --size 27` makes (and not
# --size 2, where Up would have led from 0). The dialog keeps its width as
# its preview is drawn again at the new size.
# Usage: font_import_size_e2e.sh [--bin path/to/Veltrin]
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

mono=/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf
require_file "$mono" fonts-dejavu-core
find_veltrin_data
data=$VELTRIN_DATA
"$data" font "$mono" --size 27 -o "$E2E_TMP/expected.txt" 2>/dev/null || fail "veltrin-data font --size 27 failed"
"$data" font "$mono" 2>&1 >/dev/null | grep -q "outline font at 26 px" || fail "the automatic size is not 26 px"
export XDG_DATA_HOME="$E2E_TMP/data"

start_xvfb
start_veltrin --font "$mono"
wait_window "Import Font" 15
dialog=$WINDOW
focus_window "$dialog"
window_geometry "$dialog"
width=$WW
press alt+s Up Up
press Tab
window_geometry "$dialog"
[ "$WW" = "$width" ] || fail "the dialog's width changed from $width to $WW"
press Return
wait_window_gone "$dialog"
save_new_font "$E2E_TMP/imported.txt"
fw=$FONT_WINDOW
cmp "$E2E_TMP/imported.txt" "$E2E_TMP/expected.txt" || fail "Up twice from Automatic is not --size 27"

focus_window "$fw"
press ctrl+w
expect_clean_exit "closing the saved font window"
