#!/usr/bin/env bash
# End to end, under a real X display: start Veltrin, Tab to Generate
# Character Data and press Space, Tab to Copy Data to Clipboard and press
# Space, press Return on the confirmation; the clipboard then holds the data
# text of the built-in pair with CR LF line ends. Escape ends the program
# with status 0.
# Usage: generate_copy.sh [--bin path/to/Veltrin]
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
start_xvfb
# Something else owns the clipboard first, as on a desktop in use.
set_clipboard "held before"

start_main_window
main=$MAIN_WINDOW
focus_window "$main"

# The focus starts on Quit: Load Left Image, the data box, Load Right Image,
# then Generate Character Data; Copy Data to Clipboard is next, then the
# confirmation, a window of its own.
generate_and_copy Tab Tab Tab Tab

expect_clipboard "$(golden_file builtin_pair.txt)" \
    "the clipboard does not hold the data text of the built-in pair with CR LF"

quit_with_escape "$main"
# Nothing is stored: no settings file appeared in the fresh home.
settings=$(find "$E2E_TMP/home/.config" -type f 2>/dev/null)
[ -z "$settings" ] || fail "settings were written: $settings"
echo "PASS: generate and copy under a real X display"
