#!/usr/bin/env bash
# Takes docs/screenshot.png: the main window of the real program under its
# own Xvfb, after Generate Character Data on the built-in pair.
# Usage: docs/screenshot.sh [--bin path/to/Veltrin]   (needs ImageMagick's import)
source "$(dirname "$0")/../tests/e2e/lib.sh"
e2e_init "$@"
start_xvfb
start_main_window
focus_window "$MAIN_WINDOW"
press Tab Tab Tab Tab space
screenshot "$MAIN_WINDOW" "$E2E_SOURCE_DIR/docs/screenshot.png"
quit_with_escape "$MAIN_WINDOW"
echo "wrote docs/screenshot.png"
