#!/usr/bin/env bash
# Veltrin.exe end to end under Wine, on the display and Wine prefix that
# scripts/windows-test.sh set up: start, Generate Character Data and Copy
# Data to Clipboard (the X11 clipboard then holds the golden text), a pixel
# set in the character editor with the mouse, Load Left Image through
# Windows' file dialog, About from the real system menu (Alt+Space), and
# Escape ending it with status 0.
# Usage: windows_e2e.sh --bin path/to/Veltrin.exe --work DIR
source "$(dirname "$0")/lib.sh"
WORK=
args=()
while [ $# -gt 0 ]; do
    case "$1" in
    --work) WORK=$2; shift 2 ;;
    *) args+=("$1"); shift ;;
    esac
done
e2e_init "${args[@]}"
[ -n "${DISPLAY:-}" ] || fail "no display (scripts/windows-test.sh starts one)"
[ -n "${WINEPREFIX:-}" ] || fail "no Wine prefix (scripts/windows-test.sh makes one)"

winpath() { printf 'Z:%s' "$1" | tr / '\\'; }

start_wine_veltrin() {
    (
        cd "$E2E_TMP" || exit 1
        exec wine "$VELTRIN_BIN" "$@" >"$E2E_TMP/veltrin.log" 2>&1
    ) &
    VELTRIN_PID=$!
    wait_window "$MAIN_TITLE" 60
    MAIN_WINDOW=$WINDOW
}

# The golden text as Wine hands it to X11: Wine's clipboard bridge ends the
# lines of text it exports with LF alone, so the expectation is the golden
# text with its CRs taken out when the clipboard holds none.
expect_clipboard_text() { # FILE WHAT
    clipboard_text >"$E2E_TMP/clipboard.txt" || fail "the clipboard holds no text"
    if cmp -s "$E2E_TMP/clipboard.txt" "$1"; then
        return 0
    fi
    tr -d '\r' <"$1" >"$E2E_TMP/expected-lf.txt"
    if ! grep -q $'\r' "$E2E_TMP/clipboard.txt" && cmp -s "$E2E_TMP/clipboard.txt" "$E2E_TMP/expected-lf.txt"; then
        echo "note: the X11 clipboard holds the text with LF line ends (Wine's export)" >&2
        return 0
    fi
    diff <(tr -d '\r' <"$1") <(tr -d '\r' <"$E2E_TMP/clipboard.txt") >&2
    fail "$2"
}

golden=$(golden_file builtin_pair.txt)

# 1. Start, Generate, Copy: the golden text.
start_wine_veltrin
# From Quit: Load Left Image, the data box, Load Right Image, Generate.
generate_and_copy Tab Tab Tab Tab
expect_clipboard_text "$golden" "the clipboard does not hold the built-in pair's text"
echo "ok: Generate and Copy give the golden text"

# 2. The editor by mouse: from Copy Data to Clipboard, Edit Left Image is
# the next tab stop. The grid's square of pixel (c, r) has its centre at
# client pixel (12 + 6c, 12 + 6r); without a window manager the window is
# its client area.
focus_window "$MAIN_WINDOW"
press Tab space
wait_window "Character Editor" 15
editor=$WINDOW
focus_window "$editor"
# Under Wine the first click after a modal box closed is lost: a click on
# the actual-size view, which changes nothing, takes it.
xdotool mousemove --window "$editor" 130 40 click 1
sleep 0.3
xdotool mousemove --window "$editor" $((12 + 6 * 6)) $((12 + 6 * 10)) click 1
sleep 0.3
focus_window "$editor"
press Return
wait_window_gone "$editor"
# Back on Edit Left Image: Generate is two tab stops before it.
generate_and_copy shift+Tab shift+Tab
mapfile -t lines <"$golden"
pos=$(left_digit_pos 6)
line=${lines[10]}
lines[10]="${line:0:pos}1${line:pos+1}"
printf '%s\n' "${lines[@]}" >"$E2E_TMP/edited.txt"
expect_clipboard_text "$E2E_TMP/edited.txt" "the edited pixel (6, 10) is not in the clipboard's text"
echo "ok: the editor by mouse"

# 3. Load Left Image through Windows' file dialog: the right glyph's own
# bitmap, so that the pair is R and R. From Copy back to Load Left Image:
# Generate, Load Right Image, the data box, Load Left Image.
cp "$E2E_SOURCE_DIR/res/glyph_right.bmp" "$E2E_TMP/right.bmp"
focus_window "$MAIN_WINDOW"
press shift+Tab shift+Tab shift+Tab shift+Tab space
choose_file "Open" "$(winpath "$E2E_TMP/right.bmp")"
generate_and_copy Tab Tab Tab
(cd "$E2E_TMP" && wine "$(dirname "$VELTRIN_BIN")/veltrin-data.exe" right.bmp right.bmp) >"$E2E_TMP/rr.txt"
expect_clipboard_text "$E2E_TMP/rr.txt" "after Load Left Image the clipboard does not hold the R-R pair's text"
echo "ok: Load Left Image through the file dialog"

# 4. About from the system menu: Alt+Space opens Windows' own menu, whose
# last items are "&About Veltrin..." and "&Font Window..." (Up from the
# first item reaches the last, Up again About).
focus_window "$MAIN_WINDOW"
press alt+space
sleep 0.5
press Up Up Return
wait_window "About Veltrin" 15
about=$WINDOW
focus_window "$about"
press Return
wait_window_gone "$about"
echo "ok: About Veltrin from the system menu"

# 5. The font window from the same menu, by its item's letter.
focus_window "$MAIN_WINDOW"
press alt+space
sleep 0.5
press f
wait_window "Untitled - Veltrin Font" 15
untitled=$WINDOW
focus_window "$untitled"
# Close is Ctrl+F4 on Windows (Ctrl+W on Linux).
press ctrl+F4
wait_window_gone "$untitled"
echo "ok: the font window from the system menu"

quit_with_escape "$MAIN_WINDOW"
echo "ok: Escape quits with status 0"
