#!/usr/bin/env bash
# Takes docs/font-window.png: the font window of the real program under its
# own Xvfb, after importing the Terminus console font through the Import
# Font dialog, with 'A' (character 65) current.
# Usage: docs/font-window-screenshot.sh [--bin path/to/Veltrin]   (needs ImageMagick's import)
source "$(dirname "$0")/../tests/e2e/lib.sh"
e2e_init "$@"
start_xvfb
start_veltrin --font /usr/share/consolefonts/Lat15-Terminus32x16.psf.gz
wait_window "Import Font" 15
focus_window "$WINDOW"
press Return
wait_window "Untitled* - Veltrin Font" 10
fw=$WINDOW
focus_window "$fw"
# From character 0: four rows down and one to the right is 65.
press Down Down Down Down Right
screenshot "$fw" "$E2E_SOURCE_DIR/docs/font-window.png"
press ctrl+w
wait_window "Veltrin" 5
focus_window "$WINDOW"
press Tab space
wait_exit "$VELTRIN_PID" 10 || fail "Veltrin did not end"
echo "wrote docs/font-window.png"
