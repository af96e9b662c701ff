#!/usr/bin/env bash
# Veltrin.exe end to end under Wine, on the display and Wine prefix that
# scripts/windows-test.sh set up: start, Generate Character Data and Copy
# Data to Clipboard (the X11 clipboard then holds the golden text), a pixel
# set in the character editor with the mouse, Load Left Image with a
# picture of each type through the file dialog (Qt's own, as on Linux: ui/QtAskUser.cpp asks for it with
# DontUseNativeDialog, not Explorer's), About from the real system menu
# (Alt+Space), and Escape ending it with status 0.
#
# With --desktop WINDOWLIST, inside Wine's virtual desktop (the program's
# AppDefaults\Veltrin.exe\Explorer "Desktop" set to a desktop of that name,
# as `wine explorer /desktop=...` does for one run): Wine draws every window,
# its frame and its system menu itself into one X11 window, so the windows
# are found, focused and clicked through WINDOWLIST (tests/e2e/windowlist.c,
# built for Windows and run in the same desktop), keys and clicks going to
# the desktop's X11 window.
# Usage: windows_e2e.sh --bin path/to/Veltrin.exe --work DIR [--desktop WINDOWLIST]
source "$(dirname "$0")/lib.sh"
WORK=
WINDOWLIST=
args=()
while [ $# -gt 0 ]; do
    case "$1" in
    --work) WORK=$2; shift 2 ;;
    --desktop) WINDOWLIST=$2; shift 2 ;;
    *) args+=("$1"); shift ;;
    esac
done
e2e_init "${args[@]}"
[ -n "${DISPLAY:-}" ] || fail "no display (scripts/windows-test.sh starts one)"
[ -n "${WINEPREFIX:-}" ] || fail "no Wine prefix (scripts/windows-test.sh makes one)"

DESKTOP=
if [ -n "$WINDOWLIST" ]; then
    windowlist() { (cd "$E2E_TMP" && wine "$WINDOWLIST" "$@") 2>/dev/null | tr -d '\r'; return "${PIPESTATUS[0]}"; }
    # The windows are Wine's, seen from inside the desktop; their handles
    # stand in for X11 window ids.
    window_titled() { windowlist find "$1"; }
    window_shown() { windowlist shown "$1" >/dev/null; }
    request_focus() {
        xdotool windowfocus "$DESKTOP" 2>/dev/null
        windowlist focus "$1" >/dev/null
    }
    window_focused() { windowlist focused "$1" >/dev/null; }
fi

# A click at (x, y) of window's client area.
click_at() { # window x y
    if [ -n "$DESKTOP" ]; then
        local origin
        origin=$(windowlist origin "$1") || fail "no client area of window $1"
        xdotool mousemove --window "$DESKTOP" $((${origin% *} + $2)) $((${origin#* } + $3)) click 1
    else
        xdotool mousemove --window "$1" "$2" "$3" click 1
    fi
}

winpath() { printf 'Z:%s' "$1" | tr / '\\'; }

start_wine_veltrin() {
    (
        cd "$E2E_TMP" || exit 1
        exec wine "$VELTRIN_BIN" "$@" >"$E2E_TMP/veltrin.log" 2>&1
    ) &
    VELTRIN_PID=$!
    if [ -n "$WINDOWLIST" ]; then
        local i
        for i in $(seq 1 600); do
            DESKTOP=$(xdotool search --name ' - Wine desktop$' 2>/dev/null | head -n1)
            [ -n "$DESKTOP" ] && break
            sleep 0.1
        done
        [ -n "$DESKTOP" ] || fail "no Wine desktop window within 60s"
    fi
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
click_at "$editor" 130 40
sleep 0.3
click_at "$editor" $((12 + 6 * 6)) $((12 + 6 * 10))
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

# 3. Load Left Image through Qt's file dialog: the right glyph's own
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

# 3b. Every other picture type through the same dialog, each a different
# picture (the R turned, mirrored or inverted by ImageMagick), so that a
# load that fails leaves a text that differs; each text is the one
# veltrin-data.exe makes from the same file (JPEG and WebP lossy ones too).
command -v convert >/dev/null || fail "ImageMagick's convert is needed for the picture types"
kinds=("png -flip" "jpg -flop" "gif -negate" "tif -flip -flop" "webp -roll +3+0"
    "pbm -roll +0+5" "pgm -negate -flip" "ppm -roll +5+7")
for kind in "${kinds[@]}"; do
    read -r ext ops <<<"$kind"
    # shellcheck disable=SC2086 # ops is a list of ImageMagick options
    convert "$E2E_TMP/right.bmp" $ops "$E2E_TMP/kind.$ext" || fail "convert to .$ext"
    (cd "$E2E_TMP" && wine "$(dirname "$VELTRIN_BIN")/veltrin-data.exe" "kind.$ext" right.bmp) >"$E2E_TMP/kind.txt" ||
        fail "veltrin-data.exe does not read kind.$ext"
    focus_window "$MAIN_WINDOW"
    press shift+Tab shift+Tab shift+Tab shift+Tab space
    choose_file "Open" "$(winpath "$E2E_TMP/kind.$ext")"
    generate_and_copy Tab Tab Tab
    expect_clipboard_text "$E2E_TMP/kind.txt" "after loading kind.$ext the clipboard does not hold its text"
done
echo "ok: PNG, JPEG, GIF, TIFF, WebP, PBM, PGM and PPM through the file dialog"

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
