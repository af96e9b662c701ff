#!/usr/bin/env bash
# End to end, under a real X display: what happens to the copied data text
# when Veltrin quits. On X11 the program that copied serves the CLIPBOARD
# selection itself, so without a clipboard manager the text is gone with
# Veltrin; with one (here xclipboard, from x11-apps, which takes over the
# CLIPBOARD with a copy of its text whenever another program owns it) it
# can still be pasted afterwards, byte for byte with its CR LF line ends.
# Usage: clipboard_manager_e2e.sh [--bin path/to/Veltrin]
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
require_tools "scripts/install-deps.sh installs x11-apps" xclipboard
start_xvfb

# Starts Veltrin, generates the built-in pair's text, copies it, quits.
copy_and_quit() {
    start_main_window
    generate_and_copy Tab Tab Tab Tab
    expect_clipboard "$(golden_file builtin_pair.txt)" "$1: the clipboard does not hold the text while Veltrin runs"
    quit_with_escape "$MAIN_WINDOW"
    sleep 0.5
}

# No clipboard manager: the text leaves with the program.
copy_and_quit "without a clipboard manager"
if [ -n "$(clipboard_text)" ]; then
    fail "without a clipboard manager the clipboard still holds text after Quit"
fi

# With xclipboard running: it owns the CLIPBOARD before Veltrin starts.
HOME="$E2E_TMP/home" xclipboard >"$E2E_TMP/xclipboard.log" 2>&1 &
E2E_BG_PIDS+=($!)
for i in $(seq 1 50); do
    xclip -selection clipboard -o -t TARGETS >/dev/null 2>&1 && break
    sleep 0.1
done
xclip -selection clipboard -o -t TARGETS >/dev/null 2>&1 || fail "xclipboard does not take the CLIPBOARD"

copy_and_quit "with xclipboard"
expect_clipboard "$(golden_file builtin_pair.txt)" \
    "with xclipboard running the copied text is not pasteable after Quit"
echo "PASS: after Quit the copied text stays pasteable only where a clipboard manager runs"
