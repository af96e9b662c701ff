#!/usr/bin/env bash
# End to end on weston, where Qt draws the title bars itself, with close,
# maximise and minimise buttons on every window, those of a fixed size
# included: every title-bar button of every window is clicked with the
# real pointer.
#
# - Maximise on a window of a fixed size (the main window, a message box,
#   the character editor, the About box), twice: the request goes to the
#   compositor and is asked back at once; the window keeps its size and its
#   place, and Veltrin runs on (a fixed size committed in the maximised
#   state was a protocol error that ended the program, and the unsaved
#   work with it).
# - Minimise: the window leaves the screen; weston's window switcher
#   (Super+Tab) brings it back, at its size.
# - Close: the message box, the editor and the About box close as Escape
#   closes them; the main window's ends the program with status 0.
# - The font window, which can be resized, is maximised to the output's
#   size by the button and back by the second click, then closed.
# Usage: weston_buttons_e2e.sh [--bin path/to/Veltrin]
source "$(dirname "$0")/weston_lib.sh"
e2e_init "$@"
start_weston

expect_running() {  # expect_running WHAT
    kill -0 "$VELTRIN_PID" 2>/dev/null || {
        wait "$VELTRIN_PID" 2>/dev/null
        fail "$1 ended Veltrin (status $?)"
    }
    if grep -q 'error [0-9]*:\|Protocol error' "$E2E_TMP/veltrin.log"; then
        grep 'error [0-9]*:\|Protocol error' "$E2E_TMP/veltrin.log" >&2
        fail "$1 made a protocol error"
    fi
}

# wait_requests NAME COUNT WHAT: wait until Veltrin has sent COUNT
# requests NAME, failing at once when WHAT has ended it.
wait_requests() {
    local i
    for i in $(seq 1 50); do
        [ "$(requests "$1")" -ge "$2" ] && return 0
        expect_running "$3"
        sleep 0.1
    done
    fail "Veltrin sent $(requests "$1") requests $1, not $2"
}

# wait_rect WID RECT WHAT: wait until window WID stands at RECT ("X Y W H").
wait_rect() {
    local i
    for i in $(seq 1 30); do
        window_geometry "$1"
        [ "$WX $WY $WW $WH" = "$2" ] && return 0
        sleep 0.1
    done
    fail "$3: the window is at $WX $WY $WW $WH, not $2"
}

# The maximise and minimise buttons of a window of a fixed size. A window
# of its own comes back from weston's window switcher (Super+Tab); one that
# belongs to another (a dialog of the main window, which the switcher does
# not list) comes back with it, when that one is activated.
fixed_window_buttons() {  # fixed_window_buttons WID NAME [OWNER]
    local wid=$1 name=$2 owner=${3:-} rect round asked undone i
    window_geometry "$wid"
    rect="$WX $WY $WW $WH"
    for round in 1 2; do
        asked=$(requests set_maximized)
        undone=$(requests unset_maximized)
        click_title_button "$wid" maximise
        # The click asked for the maximised state, and the window asked it
        # back once the compositor had answered.
        wait_requests set_maximized $((asked + 1)) "maximise on the $name"
        wait_requests unset_maximized $((undone + 1)) "maximise on the $name"
        sleep 0.3
        expect_running "maximise on the $name"
        window_shown "$wid" || fail "the $name is gone after maximise$(shown_windows_note)"
        wait_rect "$wid" "$rect" "maximise on the $name (click $round)"
    done

    asked=$(requests set_minimized)
    click_title_button "$wid" minimise
    wait_requests set_minimized $((asked + 1)) "minimise on the $name"
    for i in $(seq 1 30); do
        window_shown "$wid" || break
        sleep 0.1
    done
    window_shown "$wid" && fail "the $name is still shown after minimise"
    expect_running "minimise on the $name"
    if [ -n "$owner" ]; then
        title_bar_click "$owner"
        for i in $(seq 1 20); do
            window_shown "$wid" && break
            sleep 0.1
        done
        window_shown "$wid" || fail "activating its owner did not bring the minimised $name back$(shown_windows_note)"
    else
        for i in 1 2 3; do
            super_tab
            window_shown "$wid" && break
        done
        window_shown "$wid" || fail "Super+Tab did not bring the minimised $name back$(shown_windows_note)"
    fi
    window_geometry "$wid"
    [ "$WW $WH" = "$(echo "$rect" | cut -d' ' -f3,4)" ] ||
        fail "the $name came back at $WW x $WH, not its size ($rect)"
    expect_running "the minimised $name"
}

close_with_button() {  # close_with_button WID NAME
    click_title_button "$1" close
    wait_window_gone "$1"
    expect_running "closing the $2"
}

start_main_window
main=$MAIN_WINDOW
fixed_window_buttons "$main" "main window"

# A message box: Copy Data to Clipboard with the data box empty says that
# there is nothing to copy. From Quit: Load Left Image, the data box, Load
# Right Image, Generate Character Data, then Copy.
focus_window "$main"
press Tab Tab Tab Tab Tab space
wait_window "Veltrin"
message=$WINDOW
fixed_window_buttons "$message" "message box" "$main"
close_with_button "$message" "message box"

# The character editor: Edit Left Image comes after Copy.
focus_window "$main"
press Tab space
wait_window "Character Editor"
editor=$WINDOW
fixed_window_buttons "$editor" "character editor" "$main"
close_with_button "$editor" "character editor"

# The About box, from the window's own menu.
focus_window "$main"
press alt+space
press a
if ! find_window "About Veltrin" 2; then
    press a
    wait_window "About Veltrin"
fi
about=$WINDOW
fixed_window_buttons "$about" "About box" "$main"
close_with_button "$about" "About box"

# The font window can be resized: maximise fills the output, a second
# click gives back its size and place.
focus_window "$main"
press alt+space
press f
wait_window "Untitled - Veltrin Font"
font=$WINDOW
window_geometry "$font"
rect="$WX $WY $WW $WH"
click_title_button "$font" maximise
wait_rect "$font" "0 0 $OUTPUT_WIDTH $OUTPUT_HEIGHT" "maximise on the font window"
expect_running "maximise on the font window"
click_title_button "$font" maximise
wait_rect "$font" "$rect" "the second maximise on the font window"
close_with_button "$font" "font window"

# The main window's close button ends the program, as Escape does.
click_title_button "$main" close
expect_clean_exit "the main window's close button"
echo "PASS: every title-bar button of the main window, a message box, the editor, the About box and the font window on weston"
