#!/usr/bin/env bash
# Takes docs/screenshot.png: the main window of the real program under its
# own Xvfb, after Generate Character Data on the built-in pair.
# Usage: docs/screenshot.sh [--bin path/to/Veltrin]   (needs ImageMagick's import)
source "$(dirname "$0")/../tests/e2e/lib.sh"
e2e_init "$@"
start_xvfb
start_veltrin
wait_window "Talvern Interleaved Character Generator"
main=$WINDOW
focus_window "$main"
press Tab Tab Tab Tab space
screenshot "$main" "$E2E_SOURCE_DIR/docs/screenshot.png"
press Escape
wait_exit "$VELTRIN_PID" 10 || fail "Veltrin did not end"
echo "wrote docs/screenshot.png"
