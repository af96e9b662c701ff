#!/usr/bin/env bash
# End to end, under a real X display: the same data text in two font
# windows. Two processes: window 1 inverts character 255, window 2
# character 0; window 1 saves; window 2's Save asks (Cancel keeps window
# 1's change on disk, Save As writes window 2's font elsewhere). Then the
# file changes under window 1, which has no unsaved changes: it offers to
# reload, and Reload shows the file as it is. One process: Open on the file
# that a window holds brings that window forward instead of opening it
# twice.
# Usage: font_same_file_e2e.sh [--bin path/to/Veltrin]
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
start_xvfb
export XDG_DATA_HOME="$E2E_TMP/data"

# blank_font FILE [LEFT_BLOCK] [RIGHT_BLOCK]: 128 blank blocks, the left
# glyph of one block and the right glyph of another all set.
blank_font() {
    local k y
    for k in $(seq 0 127); do
        for y in $(seq 1 32); do
            if [ "$k" = "${2:--1}" ]; then
                printf '        LONG %%01010101_01010101_01010101_01010101\r\n'
            elif [ "$k" = "${3:--1}" ]; then
                printf '        LONG %%10101010_10101010_10101010_10101010\r\n'
            else
                printf '        LONG %%00000000_00000000_00000000_00000000\r\n'
            fi
        done
    done >"$1"
}

# window_of PID TITLE: waits for the window of process PID titled TITLE.
window_of() {
    local pid=$1 title=$2 i id pattern
    pattern="^$(printf '%s' "$title" | sed 's/[][\.*^$()+?{}|]/\\&/g')\$"
    for i in $(seq 1 100); do
        id=$(xdotool search --all --onlyvisible --pid "$pid" --name "$pattern" 2>/dev/null | head -n1)
        if [ -n "$id" ]; then
            WINDOW=$id
            return 0
        fi
        sleep 0.1
    done
    fail "no window of process $pid titled \"$title\""
}

# expect_file FILE EXPECTED WHAT
expect_file() {
    cmp -s "$1" "$2" || {
        diff <(tr -d '\r' <"$2") <(tr -d '\r' <"$1") | head -n 20 >&2
        fail "$3"
    }
}

font="$E2E_TMP/font.txt"
blank_font "$font"
blank_font "$E2E_TMP/only255.txt" -1 127
blank_font "$E2E_TMP/only0.txt" 0

start_veltrin --font "$font"
ONE=$VELTRIN_PID
E2E_BG_PIDS+=("$ONE")
window_of "$ONE" "font.txt - Veltrin Font"
w1=$WINDOW
start_veltrin --font "$font"
TWO=$VELTRIN_PID
window_of "$TWO" "font.txt - Veltrin Font"
w2=$WINDOW

# Window 1: End is character 255; Invert; window 2: character 0, Invert.
focus_window "$w1"
press ctrl+End ctrl+shift+n
window_of "$ONE" "font.txt* - Veltrin Font"
focus_window "$w2"
press ctrl+shift+n
window_of "$TWO" "font.txt* - Veltrin Font"
focus_window "$w1"
press ctrl+s
window_of "$ONE" "font.txt - Veltrin Font"
expect_file "$font" "$E2E_TMP/only255.txt" "window 1's save is not its font"

# Window 2's Save asks; Cancel (Escape) keeps window 1's change.
focus_window "$w2"
press ctrl+s
window_of "$TWO" "Veltrin"
box=$WINDOW
focus_window "$box"
press ctrl+c
MESSAGE=$(clipboard_text)
expect_message "font.txt was changed by another window or program"
press Escape
wait_window_gone "$box"
expect_file "$font" "$E2E_TMP/only255.txt" "Cancel let window 2 overwrite window 1's change"
window_of "$TWO" "font.txt* - Veltrin Font"

# Again, Save As: window 2's font goes to a file of its own.
focus_window "$w2"
press ctrl+s
window_of "$TWO" "Veltrin"
box=$WINDOW
focus_window "$box"
press alt+a
wait_window_gone "$box"
choose_file "Save As" "$E2E_TMP/elsewhere.txt"
window_of "$TWO" "elsewhere.txt - Veltrin Font"
expect_file "$E2E_TMP/elsewhere.txt" "$E2E_TMP/only0.txt" "Save As did not write window 2's font"
expect_file "$font" "$E2E_TMP/only255.txt" "Save As touched the file window 1 saved"

# Another program changes the file under window 1, which has no unsaved
# changes: it offers to reload; Reload (the default) reads it.
cp "$E2E_TMP/only0.txt" "$E2E_TMP/replacement.tmp"
mv "$E2E_TMP/replacement.tmp" "$font"
window_of "$ONE" "Veltrin"
box=$WINDOW
focus_window "$box"
press ctrl+c
MESSAGE=$(clipboard_text)
expect_message "font.txt was changed by another window or program. Reload it?"
press Return
wait_window_gone "$box"
focus_window "$w1"
press ctrl+shift+c
expect_clipboard "$E2E_TMP/only0.txt" "the reloaded window does not hold the file as it is now"

# One process: a new window's Open on font.txt brings window 1 forward and
# opens no second window on it.
focus_window "$w1"
press ctrl+n
window_of "$ONE" "Untitled - Veltrin Font"
untitled=$WINDOW
focus_window "$untitled"
press ctrl+o
choose_file "Open" "$font"
sleep 0.5
for i in $(seq 1 30); do
    window_focused "$w1" && break
    sleep 0.1
done
window_focused "$w1" || fail "Open did not bring the window that holds the file forward"
count=$(xdotool search --all --onlyvisible --pid "$ONE" --name '^font\.txt - Veltrin Font$' 2>/dev/null | wc -l)
[ "$count" -eq 1 ] || fail "$count windows show font.txt"
window_of "$ONE" "Untitled - Veltrin Font"

# Both end cleanly: nothing unsaved is left (window 2 saved elsewhere).
focus_window "$w2"
press ctrl+w
wait_exit "$TWO" 10 || fail "closing window 2 did not end its Veltrin"
VELTRIN_PID=$ONE
focus_window "$untitled"
press ctrl+w
focus_window "$w1"
press ctrl+w
expect_clean_exit "closing the font windows"
[ -z "$(find "$XDG_DATA_HOME" -name '*.recovery' 2>/dev/null)" ] || fail "a recovery copy was left after saving"
