#!/usr/bin/env bash
# End to end, under a real X display: a data text whose slots 0 to 31 hold
# DejaVu Sans Mono's box drawing opens in the font window; Import Font...
# (Ctrl+Shift+I) with the Terminus console font typed into the dialog's
# File box puts Terminus over it, and Save writes, byte for byte, what
# `veltrin-data font --into` makes of the same two: the characters Terminus
# lacks (0 to 31) keep their box drawing instead of going blank.
# Usage: font_import_merge_e2e.sh [--bin path/to/Veltrin]
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

mono=/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf
terminus=/usr/share/consolefonts/Lat15-Terminus32x16.psf.gz
require_file "$mono" fonts-dejavu-core
require_file "$terminus" console-setup-linux
find_veltrin_data
data=$VELTRIN_DATA
"$data" font "$mono" --chars '0x2500-0x251F=>0,32-255' -o "$E2E_TMP/base.txt" 2>/dev/null ||
    fail "veltrin-data font (the base) failed"
"$data" font "$terminus" --into "$E2E_TMP/base.txt" -o "$E2E_TMP/expected.txt" 2>/dev/null ||
    fail "veltrin-data font --into failed"
"$data" font "$terminus" -o "$E2E_TMP/plain.txt" 2>/dev/null || fail "veltrin-data font failed"
! cmp -s "$E2E_TMP/expected.txt" "$E2E_TMP/plain.txt" || fail "the merge keeps nothing of the base"
cp "$E2E_TMP/base.txt" "$E2E_TMP/font.txt"

start_xvfb
start_veltrin --font "$E2E_TMP/font.txt"
wait_window "font.txt - Veltrin Font" 15
fw=$WINDOW
focus_window "$fw"
press ctrl+shift+i
wait_window "Import Font" 10
dialog=$WINDOW
focus_window "$dialog"
# The File box is the dialog's first control.
press ctrl+a
type_text "$terminus"
press Tab
press Return
wait_window_gone "$dialog"
wait_window "font.txt* - Veltrin Font" 10
focus_window "$fw"
press ctrl+s
wait_window "font.txt - Veltrin Font" 10
cmp "$E2E_TMP/font.txt" "$E2E_TMP/expected.txt" || fail "the import over the text differs from veltrin-data font --into"

press ctrl+w
expect_clean_exit "closing the saved font window"
