#!/usr/bin/env bash
# End to end, under a real X display: the real program in a German session
# (LANG=de_DE.UTF-8, LANGUAGE=de) shows its windows in German: the main
# window's title, the character editor's, a message's text, the About box's
# (reached through the window's own menu by its German mnemonic) and the
# font window's titles. LANGUAGE's list is taken in order: a
# language without a translation is passed over (fr:de gives German), and
# English first keeps the English texts under a German LANG.
# Usage: german_session_e2e.sh [--bin path/to/Veltrin]
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
start_xvfb

german_title="Talvern-Generator für verschränkte Zeichen"
# xdotool's name search does not match letters beyond ASCII, so the shown
# windows' names are compared here instead, in a UTF-8 locale of the
# script's own; Veltrin gets the session's variables through a wrapper.
export LC_ALL=C.UTF-8
window_titled() {
    local id
    for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
        if [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$1" ]; then
            echo "$id"
            return 0
        fi
    done
}
veltrin=$VELTRIN_BIN
# in_session LANG LANGUAGE: Veltrin starts with these and no LC_ALL or
# LC_MESSAGES, as in a desktop session of that language.
in_session() {
    cat >"$E2E_TMP/veltrin-in-session" <<WRAPPER
#!/bin/sh
exec env -u LC_ALL -u LC_MESSAGES LANG='$1' LANGUAGE='$2' '$veltrin' "\$@"
WRAPPER
    chmod +x "$E2E_TMP/veltrin-in-session"
    VELTRIN_BIN=$E2E_TMP/veltrin-in-session
}

# The main window, its editor and a message.
in_session de_DE.UTF-8 de
start_veltrin
wait_window "$german_title"
MAIN_WINDOW=$WINDOW
# From Beenden (Quit): Links laden, the data box, Rechts laden, Zeichendaten
# erzeugen, then Daten in Zwischenablage: with the data box empty the
# message says so in German.
focus_window "$MAIN_WINDOW"
press Tab Tab Tab Tab Tab space
read_message
expect_message "Das Datenfeld ist leer: Es wurde nichts kopiert."
# The next button, Links bearbeiten, opens the editor.
focus_window "$MAIN_WINDOW"
press Tab space
wait_window "Zeicheneditor"
editor=$WINDOW
focus_window "$editor"
press Escape
wait_window_gone "$editor"
# The window's own menu (Shift+F10) in German: its item "&Über Veltrin..."
# is reached by its German mnemonic.
focus_window "$MAIN_WINDOW"
press shift+F10
press udiaeresis
wait_window "Über Veltrin"
about=$WINDOW
focus_window "$about"
press Return
wait_window_gone "$about"
quit_with_escape "$MAIN_WINDOW"

# The font window alone, untitled.
start_veltrin --font
wait_window "Unbenannt - Veltrin-Schrift" 15
font_window=$WINDOW
focus_window "$font_window"
press ctrl+w
wait_exit "$VELTRIN_PID" 10 || fail "Ctrl+W did not close the German font window"

# LANGUAGE's first language has no translation: the next one is taken.
in_session C.UTF-8 fr:de
start_veltrin
wait_window "$german_title"
quit_with_escape "$WINDOW"

# English first: the texts stay English under a German LANG.
in_session de_DE.UTF-8 en:de
start_main_window
quit_with_escape "$MAIN_WINDOW"
echo "PASS: a German session shows the windows in German; LANGUAGE's order decides"
