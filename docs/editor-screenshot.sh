#!/usr/bin/env bash
# Takes docs/editor.png: the character editor of the real program under its
# own Xvfb, opened with Edit Left Image on the built-in framed L, with a few
# pixels set by mouse clicks and one row drawn by a drag.
# Usage: docs/editor-screenshot.sh [--bin path/to/Veltrin]   (needs ImageMagick's import)
source "$(dirname "$0")/../tests/e2e/lib.sh"
e2e_init "$@"
start_xvfb
start_main_window
open_left_editor
editor=$EDITOR_WINDOW
# The square of pixel (c, r) spans client x 10+6c..14+6c, y 10+6r..14+6r.
at() { xdotool mousemove --window "$editor" $((12 + 6 * $1)) $((12 + 6 * $2)); sleep 0.1; }
for c in 5 6 7 8 9 10; do
    at "$c" 8
    xdotool click 1
done
at 5 12
xdotool mousedown 1
for c in 6 7 8 9 10; do at "$c" 12; done
xdotool mouseup 1
xdotool mousemove 0 0
sleep 0.3
screenshot "$editor" "$E2E_SOURCE_DIR/docs/editor.png"
press Escape
wait_window_gone "$editor"
quit_with_escape "$MAIN_WINDOW"
echo "wrote docs/editor.png"
