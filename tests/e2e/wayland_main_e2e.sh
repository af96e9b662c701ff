#!/usr/bin/env bash
# End to end on Wayland (a headless sway, Qt's wayland platform): start
# Veltrin, Generate Character Data and Copy Data to Clipboard from the
# keyboard, and read the clipboard back with wl-paste: the built-in pair's
# data text with CR LF. The window's own menu opens by Alt+Space, by
# Shift+F10 and the Menu key, and by a right click on the window's
# background; its About item opens the About box, which Return closes. Escape, Alt+F4 and the menu's Close each end
# the program with status 0, and nothing is written into its home.
# Usage: wayland_main_e2e.sh [--bin path/to/Veltrin] --wlinput path/to/veltrin-e2e-wlinput [--scale N]
source "$(dirname "$0")/wayland_lib.sh"
e2e_init "$@"
start_sway
# Something else owns the clipboard first, as on a desktop in use.
set_clipboard "held before"
[ "$(clipboard_text)" = "held before" ] || fail "wl-copy's text is not on the clipboard"

# Start: the main window, with the keyboard focus.
start_main_window
main=$MAIN_WINDOW
focus_window "$main"

# From Quit: Load Left Image, the data box, Load Right Image, then Generate
# Character Data; Copy Data to Clipboard is next, then the confirmation, a
# window of its own.
generate_and_copy Tab Tab Tab Tab
expect_clipboard "$(golden_file builtin_pair.txt)" \
    "wl-paste does not give the data text of the built-in pair with CR LF"

# A menu is a popup, which sway does not list: a key meant for it that
# comes before the popup has taken the keyboard goes to the main window,
# where A and C do nothing. So the key is pressed once more if nothing
# happened; a menu that never opened still fails.
# The window menu from the keyboard, then its About item by its mnemonic.
about_from_menu() {  # about_from_menu HOW: the menu is open; choose About
    press a
    if ! find_window "About Veltrin" 2; then
        press a
        wait_window "About Veltrin" 5
    fi
    local about=$WINDOW
    [ "$about" != "$main" ] || fail "the About box is not a window of its own ($1)"
    focus_window "$about"
    press Return
    wait_window_gone "$about"
    focus_window "$main"
}
focus_window "$main"
press alt+space
about_from_menu "Alt+Space"

# Where the window manager keeps Alt+Space: Shift+F10 and the Menu key.
focus_window "$main"
press shift+F10
about_from_menu "Shift+F10"
focus_window "$main"
press Menu
about_from_menu "the Menu key"

# The same menu from a right click on the background, left of the glyphs.
click_at "$main" 3 3 3
about_from_menu "right click"

# The clipboard still holds the copied text while Veltrin runs.
expect_clipboard "$(golden_file builtin_pair.txt)" "the clipboard lost the copied text"

quit_with_escape "$main"

# Alt+F4 ends it too.
start_main_window
focus_window "$MAIN_WINDOW"
press alt+F4
wait_exit "$VELTRIN_PID" 10 || fail "Alt+F4 did not end Veltrin"
[ "$EXIT_STATUS" -eq 0 ] || fail "after Alt+F4 Veltrin ended with status $EXIT_STATUS"

# And the menu's Close, from a right click.
start_main_window
focus_window "$MAIN_WINDOW"
click_at "$MAIN_WINDOW" 3 3 3
press c
if ! wait_exit "$VELTRIN_PID" 2; then
    press c
    wait_exit "$VELTRIN_PID" 10 || fail "the window menu's Close did not end Veltrin"
fi
[ "$EXIT_STATUS" -eq 0 ] || fail "after Close Veltrin ended with status $EXIT_STATUS"
expect_home_untouched
echo "PASS: start, Generate, Copy, the window menu, About, Escape, Alt+F4 and Close on Wayland (scale $SWAY_SCALE)"
