#!/usr/bin/env bash
# End to end, under a real X display: a font window with an unsaved change
# keeps a recovery copy in the user's data folder; the process is killed
# (SIGKILL); the next start offers the font, Restore opens it unsaved under
# its file's name, Save writes it and removes the copy, and a start after
# that offers nothing.
# Usage: font_recovery_e2e.sh [--bin path/to/Veltrin]
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
start_xvfb
export XDG_DATA_HOME="$E2E_TMP/data"

font="$E2E_TMP/corners.txt"
cp "$(golden_file font_corners.txt)" "$font"
start_veltrin --font "$font"
wait_window "corners.txt - Veltrin Font" 15
focus_window "$WINDOW"
# Invert character 0; the copy is written once the changes pause.
press ctrl+shift+n
wait_window "corners.txt* - Veltrin Font" 5
press ctrl+shift+c
clipboard_text >"$E2E_TMP/changed.txt" || fail "no data text on the clipboard"
copy=
for i in $(seq 1 100); do
    copy=$(find "$XDG_DATA_HOME" -name '*.recovery' 2>/dev/null | head -n1)
    [ -n "$copy" ] && break
    sleep 0.1
done
[ -n "$copy" ] || fail "no recovery copy in $XDG_DATA_HOME"
# In the folder the user's guide names.
[ "$(dirname "$copy")" = "$XDG_DATA_HOME/Local AppWizard-Generated Applications/Veltrin/recovery" ] ||
    fail "the recovery copy is at $copy"
kill -9 "$VELTRIN_PID"
wait "$VELTRIN_PID" 2>/dev/null
VELTRIN_PID=
cmp -s "$font" "$(golden_file font_corners.txt)" || fail "the file changed before it was saved"

# The next start offers it; Restore is the default.
start_veltrin --font
wait_window "Veltrin" 15
box=$WINDOW
focus_window "$box"
press ctrl+c
MESSAGE=$(clipboard_text)
expect_message "A font window ended without saving its changes to $font. Restore them?" "4 characters"
press Return
wait_window_gone "$box"
wait_window "corners.txt* - Veltrin Font" 10
restored=$WINDOW
focus_window "$restored"
press ctrl+s
wait_window "corners.txt - Veltrin Font" 5
cmp -s "$font" "$E2E_TMP/changed.txt" || fail "the restored font saved is not the one changed before the kill"
[ ! -e "$copy" ] || fail "the recovery copy is still there after the save"
press ctrl+w
wait_window "Untitled - Veltrin Font" 5
focus_window "$WINDOW"
press ctrl+w
expect_clean_exit "closing the font windows"

# Nothing left to offer: the window opens alone.
start_veltrin --font
wait_window "Untitled - Veltrin Font" 15
sleep 1
[ -z "$(window_titled Veltrin)" ] || fail "a start after the save offered a recovery"
focus_window "$WINDOW"
press ctrl+w
expect_clean_exit "closing the font window"
