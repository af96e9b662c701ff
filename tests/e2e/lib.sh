# Helpers for end-to-end tests of the real Veltrin program under a real X
# display. Source this file from a bash test script:
#
#     source "$(dirname "$0")/lib.sh"
#     e2e_init "$@"            # reads --bin PATH (default build/bin/Veltrin)
#     start_xvfb               # own Xvfb on a free display; exports DISPLAY
#     start_veltrin            # starts $VELTRIN_BIN; sets VELTRIN_PID
#     wait_window "Talvern Interleaved Character Generator"; main=$WINDOW
#     focus_window "$main"
#     press Tab Tab space      # keys through XTEST to the focused window
#     ...
#     wait_exit "$VELTRIN_PID" 10 || fail "Veltrin did not end"
#
# Helpers that find a fault call fail, which ends the test. Call them
# directly, never inside $(...), where fail would only end the subshell.
# Everything started here is stopped by an EXIT trap (e2e_cleanup), also when
# a step fails. There is no window manager: windows get the keyboard focus
# only through focus_window (xdotool windowfocus), and a new window (a
# message box, a dialog) must be waited for and focused before keys reach it.
#
# Functions:
#   e2e_init [--bin PATH] [--dragsource PATH]
#                             set VELTRIN_BIN (and DRAG_SOURCE, the tests'
#                             own drag source program), make E2E_TMP (a scratch
#                             directory removed on exit), install the trap;
#                             skips the test (exit 77) when Xvfb, xdotool or
#                             xclip are missing
#   fail MESSAGE              print MESSAGE to stderr and exit 1
#   skip MESSAGE              print MESSAGE to stderr and exit 77 (skipped)
#   require_tools HINT TOOL...  skip unless every TOOL is on the PATH,
#                             saying which is missing and HINT
#   require_file FILE PACKAGE skip unless FILE is readable, saying that
#                             PACKAGE installs it
#   find_veltrin_data         set VELTRIN_DATA to the veltrin-data beside
#                             $VELTRIN_BIN; fails when there is none
#   start_xvfb [WxHxD]        start Xvfb on a free display number (Xvfb
#                             picks it: -displayfd), wait until it accepts
#                             clients, export DISPLAY; XVFB_PID is its pid
#   stop_xvfb                 stop that Xvfb
#   start_veltrin [ARGS...]   start $VELTRIN_BIN on $DISPLAY in E2E_TMP with
#                             a fresh HOME and XDG dirs; VELTRIN_PID is its
#                             pid; its output goes to $E2E_TMP/veltrin.log
#   start_main_window [ARGS...]  start_veltrin ARGS and wait for the main
#                             window ($MAIN_TITLE); MAIN_WINDOW is its id
#   wait_window TITLE [SECS]  set WINDOW to the id of the first visible
#                             window whose title is exactly TITLE, waiting up
#                             to SECS (default 10); fails the test when none
#                             appears. It sets a variable rather than
#                             printing, since fail in a $(...) subshell
#                             would not end the test
#   find_window TITLE [SECS]  wait_window that returns 1 instead of failing
#   wait_window_gone WID [SECS]  wait until window WID is unmapped or gone
#   focus_window WID          give WID the keyboard focus and wait for it
#   window_focused WID        true when WID has the keyboard focus
#   press KEY...              send keys (xdotool key names: Tab, space,
#                             Return, Escape, ctrl+a, alt+F4...) to the
#                             focused window, then let the program settle
#   type_text TEXT            type TEXT into the focused window
#   clipboard_text            print the CLIPBOARD selection as it is
#   set_clipboard TEXT        own the CLIPBOARD with TEXT (xclip serves it
#                             in the background until another owner takes
#                             it over)
#   wait_exit PID [SECS]      wait up to SECS (default 10) for PID to end;
#                             returns 0 and sets EXIT_STATUS when it ended
#   screenshot WID FILE       save window WID as a PNG picture
#   golden_file NAME          print the path of tests/data/NAME
#   expect_clipboard FILE WHAT  fail with WHAT unless the clipboard's text
#                             equals FILE byte for byte (shows a diff)
#   quit_with_escape WID      press Escape on the main window WID and fail
#                             unless Veltrin ends with status 0 and left its
#                             fresh home as it found it
#   expect_clean_exit WHAT    fail unless Veltrin ends within 10 s (else:
#                             "WHAT did not end Veltrin") with status 0 and
#                             left its fresh home as it found it
#   expect_home_untouched     fail unless Veltrin's home holds no file but
#                             caches (Veltrin stores nothing, and neither
#                             may Qt's file dialog on its behalf)
#   accept_message            wait for a message box titled "Veltrin" (a
#                             window other than the main window), press
#                             Return on it and wait until it is gone
#   read_message              wait for a message box titled "Veltrin", copy
#                             its texts (Ctrl+C: title, text and
#                             informative text, one a line) into MESSAGE, press Return
#                             on it and wait until it is gone; the clipboard
#                             then holds those texts
#   expect_message TEXT...    fail unless MESSAGE holds every TEXT
#   fill_file_dialog TITLE PATH  wait for the file dialog titled TITLE,
#                             focus it, type PATH over its name box and
#                             press Return; FILE_DIALOG is its id
#   choose_file TITLE PATH    fill_file_dialog, then wait until the dialog
#                             is gone
#   generate_and_copy KEY...  on the main window, press KEYs (from the
#                             focused button to Generate Character Data) and
#                             space, then Tab and space (Copy Data to
#                             Clipboard), and accept the confirmation
#   open_left_editor          from Quit on the main window, Tab to Edit Left
#                             Image and press it; EDITOR_WINDOW is the
#                             focused Character Editor
#   left_bit X Y, right_bit X Y  print the bit of pixel (X, Y) of two
#                             uneven glyph patterns, different in every row
#                             and from each other: the BITS of a pair's
#                             left and right glyph
#   write_pbm FILE BITS SCALE [COMMENT]  write a plain PBM of 16*SCALE x
#                             32*SCALE pixels: pixel (x, y) is the output
#                             of the function BITS for (x/SCALE, y/SCALE);
#                             COMMENT, if given, as a comment line
#   pair_text LEFT RIGHT      print the data text (CR LF) of the pair whose
#                             left and right glyphs' pixel (x, y) is what
#                             the functions LEFT and RIGHT print for (x, y)
#   save_new_font PATH [SECS] wait up to SECS (default 10) for the untitled
#                             font window, save it as PATH (Ctrl+S and the
#                             Save As dialog) and wait until its title names
#                             PATH; FONT_WINDOW is its id
#   expect_left_glyph_text BITS FILE  write to FILE the built-in pair's
#                             data text with the left glyph's digit of
#                             pixel (x, y) replaced by what BITS prints for
#                             it
#   window_geometry WID       set WX, WY, WW, WH to the window's position
#                             and size on the screen
#   drag_to WID X Y           drag from the drag source window (started by
#                             start_drag_source) to (X, Y) in window WID
#                             with the real pointer, and set DRAG_RESULT to
#                             how the source saw the drag end ("dropped",
#                             "refused")
#   start_drag_source ARGS... start $DRAG_SOURCE with ARGS (files, and
#                             --with-text), wait for its window
#   stop_drag_source          end that drag source
#   left_digit_pos X          print the position, within a line of data
#                             text, of the left glyph's digit of pixel X
#
# What talks to the display is kept in a few small functions, which
# wayland_lib.sh replaces under the same names: e2e_stop_display,
# veltrin_display_env, window_titled, shown_windows_note, window_shown,
# request_focus, window_focused, send_key, send_text, clipboard_text,
# set_clipboard, window_geometry, screenshot. The steps above are built on
# them and serve both displays.

set -uo pipefail

E2E_LIB_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
E2E_SOURCE_DIR=$(cd "$E2E_LIB_DIR/../.." && pwd)
MAIN_TITLE="Talvern Interleaved Character Generator"
XVFB_PID=
VELTRIN_PID=
MAIN_WINDOW=
WINDOW=
EXIT_STATUS=
E2E_TMP=
E2E_BG_PIDS=()

fail() {
    echo "FAIL: $*" >&2
    if [ -n "$E2E_TMP" ] && [ -s "$E2E_TMP/veltrin.log" ]; then
        echo "--- Veltrin output:" >&2
        cat "$E2E_TMP/veltrin.log" >&2
    fi
    exit 1
}

skip() {
    echo "SKIP: $*" >&2
    exit 77
}

# Stops the display server the test runs on.
e2e_stop_display() {
    stop_xvfb
}

e2e_cleanup() {
    local pid
    if [ -n "$VELTRIN_PID" ] && kill -0 "$VELTRIN_PID" 2>/dev/null; then
        kill "$VELTRIN_PID" 2>/dev/null
        wait "$VELTRIN_PID" 2>/dev/null
    fi
    for pid in "${E2E_BG_PIDS[@]}"; do
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    e2e_stop_display
    if [ -n "$E2E_TMP" ] && [ -d "$E2E_TMP" ]; then
        rm -rf "$E2E_TMP"
    fi
}

e2e_init() {
    VELTRIN_BIN="$E2E_SOURCE_DIR/build/bin/Veltrin"
    while [ $# -gt 0 ]; do
        case "$1" in
        --bin) VELTRIN_BIN=$2; shift 2 ;;
        --dragsource) DRAG_SOURCE=$2; shift 2 ;;
        *) shift ;;
        esac
    done
    require_tools "scripts/install-deps.sh installs it" Xvfb xdotool xclip
    e2e_prepare_run veltrin-e2e
}

require_tools() {
    local hint=$1 tool
    shift
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 || skip "$tool is missing ($hint)"
    done
}

require_file() {
    [ -r "$1" ] || skip "$1 is not installed ($2)"
}

find_veltrin_data() {
    VELTRIN_DATA="$(dirname "$VELTRIN_BIN")/veltrin-data"
    [ -x "$VELTRIN_DATA" ] || fail "veltrin-data is not beside $VELTRIN_BIN"
}

# e2e_prepare_run PREFIX: the end of e2e_init: make VELTRIN_BIN absolute
# (failing when there is no program), make E2E_TMP (named PREFIX.XXXXXX)
# and install the traps that clean up.
e2e_prepare_run() {
    [ -x "$VELTRIN_BIN" ] || fail "no program at $VELTRIN_BIN"
    VELTRIN_BIN=$(cd "$(dirname "$VELTRIN_BIN")" && pwd)/$(basename "$VELTRIN_BIN")
    E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX")
    trap e2e_cleanup EXIT
    trap 'exit 1' INT TERM
}

start_xvfb() {
    local screen=${1:-1280x1024x24}
    local displayfile="$E2E_TMP/display"
    : >"$displayfile"
    # Xvfb chooses a free display number itself and writes it to the given
    # descriptor once it accepts connections.
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$displayfile" \
        >"$E2E_TMP/xvfb.log" 2>&1 &
    XVFB_PID=$!
    local i
    for i in $(seq 1 100); do
        if [ -s "$displayfile" ] && grep -q '^[0-9][0-9]*$' "$displayfile"; then
            export DISPLAY=":$(head -n1 "$displayfile")"
            return 0
        fi
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    cat "$E2E_TMP/xvfb.log" >&2
    fail "Xvfb did not start"
}

stop_xvfb() {
    if [ -n "$XVFB_PID" ] && kill -0 "$XVFB_PID" 2>/dev/null; then
        kill "$XVFB_PID" 2>/dev/null
        wait "$XVFB_PID" 2>/dev/null
    fi
    XVFB_PID=
}

# Sets VELTRIN_ENV to what env takes for Veltrin's display: on X, the xcb
# platform and a runtime directory of its own.
veltrin_display_env() {
    mkdir -p "$E2E_TMP/runtime"
    chmod 700 "$E2E_TMP/runtime"
    VELTRIN_ENV=(-u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$E2E_TMP/runtime" QT_QPA_PLATFORM=xcb)
}

start_veltrin() {
    mkdir -p "$E2E_TMP/home"
    veltrin_display_env
    (
        cd "$E2E_TMP" || exit 1
        # A fresh home shows that the program needs no settings of its own.
        exec env "${VELTRIN_ENV[@]}" HOME="$E2E_TMP/home" XDG_CONFIG_HOME="$E2E_TMP/home/.config" \
            "$VELTRIN_BIN" "$@" >"$E2E_TMP/veltrin.log" 2>&1
    ) &
    VELTRIN_PID=$!
}

start_main_window() {
    start_veltrin "$@"
    wait_window "$MAIN_TITLE"
    MAIN_WINDOW=$WINDOW
}

# window_titled TITLE: print the id of the first shown window whose title
# is exactly TITLE, or nothing.
window_titled() {
    local pattern
    pattern="^$(printf '%s' "$1" | sed 's/[][\.*^$()+?{}|]/\\&/g')\$"
    xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n1
}

# What a missing window's failure adds about the windows shown: on X,
# nothing.
shown_windows_note() {
    :
}

# window_shown WID: true while window WID is shown.
window_shown() {
    xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}

request_focus() {
    xdotool windowfocus "$1" 2>/dev/null
}

window_focused() {
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]
}

send_key() {
    xdotool key --clearmodifiers "$1" || fail "xdotool key $1"
}

send_text() {
    xdotool type --delay 20 -- "$1" || fail "xdotool type"
}

find_window() {
    local title=$1 secs=${2:-10} i id
    WINDOW=
    for i in $(seq 1 $((secs * 10))); do
        id=$(window_titled "$title")
        if [ -n "$id" ]; then
            WINDOW=$id
            return 0
        fi
        sleep 0.1
    done
    return 1
}

wait_window() {
    find_window "$@" || fail "no window titled \"$1\" within ${2:-10}s$(shown_windows_note)"
}

wait_window_gone() {
    local wid=$1 secs=${2:-10} i
    for i in $(seq 1 $((secs * 10))); do
        window_shown "$wid" || return 0
        sleep 0.1
    done
    fail "window $wid still shown after ${secs}s"
}

focus_window() {
    local wid=$1 i
    for i in $(seq 1 50); do
        request_focus "$wid"
        if window_focused "$wid"; then
            # Let the program take the focus in before keys arrive.
            sleep 0.3
            return 0
        fi
        sleep 0.1
    done
    fail "window $wid does not take the focus"
}

press() {
    local key
    for key in "$@"; do
        send_key "$key"
        sleep 0.15
    done
    sleep 0.2
}

type_text() {
    send_text "$1"
    sleep 0.2
}

clipboard_text() {
    xclip -selection clipboard -o 2>/dev/null
}

set_clipboard() {
    printf '%s' "$1" | xclip -selection clipboard -i -quiet >/dev/null 2>&1 &
    E2E_BG_PIDS+=($!)
    sleep 0.2
}

wait_exit() {
    local pid=$1 secs=${2:-10} i
    for i in $(seq 1 $((secs * 10))); do
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid" 2>/dev/null
            EXIT_STATUS=$?
            [ "$pid" = "$VELTRIN_PID" ] && VELTRIN_PID=
            return 0
        fi
        sleep 0.1
    done
    return 1
}

screenshot() {
    local wid=$1 file=$2
    if command -v import >/dev/null 2>&1; then
        import -window "$wid" "png:$file" || fail "import could not grab window $wid"
    elif command -v xwd >/dev/null 2>&1 && command -v convert >/dev/null 2>&1; then
        xwd -silent -id "$wid" | convert xwd:- "png:$file" || fail "xwd could not grab window $wid"
    else
        fail "neither import nor xwd with convert is installed"
    fi
}

golden_file() {
    echo "$E2E_SOURCE_DIR/tests/data/$1"
}

expect_clipboard() {
    local expected=$1 what=$2
    clipboard_text >"$E2E_TMP/clipboard.txt" || fail "the clipboard holds no text"
    if ! cmp -s "$E2E_TMP/clipboard.txt" "$expected"; then
        echo "--- expected / clipboard (CR removed):" >&2
        diff <(tr -d '\r' <"$expected") <(tr -d '\r' <"$E2E_TMP/clipboard.txt") >&2
        cmp "$E2E_TMP/clipboard.txt" "$expected" >&2
        fail "$what"
    fi
}

quit_with_escape() {
    focus_window "$1"
    press Escape
    expect_clean_exit "Escape"
}

expect_clean_exit() {
    wait_exit "$VELTRIN_PID" 10 || fail "$1 did not end Veltrin"
    [ "$EXIT_STATUS" -eq 0 ] || fail "Veltrin ended with status $EXIT_STATUS"
    expect_home_untouched
}

expect_home_untouched() {
    local written
    [ -d "$E2E_TMP/home" ] || return 0
    written=$(cd "$E2E_TMP/home" && find . -mindepth 1 -not -path './.cache' -not -path './.cache/*' | sort)
    [ -z "$written" ] || fail "Veltrin wrote into its home: $written"
}

accept_message() {
    local message
    wait_window "Veltrin"
    message=$WINDOW
    [ "$message" != "$MAIN_WINDOW" ] || fail "the message is not a window of its own"
    focus_window "$message"
    press Return
    wait_window_gone "$message"
}

read_message() {
    local message
    wait_window "Veltrin"
    message=$WINDOW
    focus_window "$message"
    press ctrl+c
    MESSAGE=$(clipboard_text)
    press Return
    wait_window_gone "$message"
}

expect_message() {
    local text
    for text in "$@"; do
        case "$MESSAGE" in
        *"$text"*) ;;
        *) fail "the message does not say \"$text\"; it says: $MESSAGE" ;;
        esac
    done
}

fill_file_dialog() {
    local title=$1 path=$2
    wait_window "$title"
    FILE_DIALOG=$WINDOW
    focus_window "$FILE_DIALOG"
    # The name box has the focus; select what it holds and type over it.
    press ctrl+a
    type_text "$path"
    press Return
}

choose_file() {
    fill_file_dialog "$@"
    wait_window_gone "$FILE_DIALOG"
}

generate_and_copy() {
    focus_window "$MAIN_WINDOW"
    press "$@" space
    press Tab space
    accept_message
}

open_left_editor() {
    focus_window "$MAIN_WINDOW"
    # From Quit: Load Left Image, the data box, Load Right Image, Generate
    # Character Data, Copy Data to Clipboard, then Edit Left Image.
    press Tab Tab Tab Tab Tab Tab space
    wait_window "Character Editor"
    EDITOR_WINDOW=$WINDOW
    focus_window "$EDITOR_WINDOW"
}

left_bit() { echo $(((($1 * 3 + $2 * 5 + $1 * $2 / 4) % 7) < 3 ? 1 : 0)); }
right_bit() { echo $(((($1 * 5 + $2 * 3 + ($1 ^ $2)) % 5) < 2 ? 1 : 0)); }

write_pbm() {
    local file=$1 bits=$2 scale=$3 comment=${4:-} x y i row glyph=()
    # BITS once for each glyph pixel, however large the picture.
    for ((y = 0; y < 32; y++)); do
        for ((x = 0; x < 16; x++)); do
            glyph[y * 16 + x]=$("$bits" "$x" "$y")
        done
    done
    {
        echo "P1"
        [ -z "$comment" ] || echo "# $comment"
        echo "$((16 * scale)) $((32 * scale))"
        for ((y = 0; y < 32 * scale; y++)); do
            row=
            for ((x = 0; x < 16 * scale; x++)); do
                i=$(((y / scale) * 16 + x / scale))
                row+="${glyph[i]} "
            done
            echo "$row"
        done
    } >"$file"
}

# Each line: 14 characters, then the digits of pixels 15 down to 0, right
# glyph's digit first in each pair, "_" after every 8 digits.
pair_text() {
    local left=$1 right=$2 x y digits
    for ((y = 0; y < 32; y++)); do
        digits=
        for ((x = 15; x >= 0; x--)); do
            digits+="$("$right" "$x" "$y")$("$left" "$x" "$y")"
        done
        printf '        LONG %%%s_%s_%s_%s\r\n' "${digits:0:8}" "${digits:8:8}" "${digits:16:8}" "${digits:24:8}"
    done
}

save_new_font() {
    local path=$1
    wait_window "Untitled* - Veltrin Font" "${2:-10}"
    FONT_WINDOW=$WINDOW
    focus_window "$FONT_WINDOW"
    press ctrl+s
    choose_file "Save As" "$path"
    wait_window "$(basename "$path") - Veltrin Font" 10
}

expect_left_glyph_text() {
    local bits=$1 file=$2 lines line x y pos
    mapfile -t lines <"$(golden_file builtin_pair.txt)"
    [ "${#lines[@]}" -eq 32 ] || fail "the golden text has ${#lines[@]} lines"
    for ((y = 0; y < 32; y++)); do
        line=${lines[$y]}
        for ((x = 0; x < 16; x++)); do
            pos=$(left_digit_pos "$x")
            line="${line:0:$pos}$("$bits" "$x" "$y")${line:$((pos + 1))}"
        done
        lines[$y]=$line
    done
    printf '%s\n' "${lines[@]}" >"$file"
}

window_geometry() {
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$1")" || fail "no geometry for window $1"
    WX=$X WY=$Y WW=$WIDTH WH=$HEIGHT
}

start_drag_source() {
    [ -n "${DRAG_SOURCE:-}" ] && [ -x "$DRAG_SOURCE" ] || fail "no drag source program (--dragsource)"
    : >"$E2E_TMP/dragsource.log"
    QT_QPA_PLATFORM=xcb "$DRAG_SOURCE" "$@" >"$E2E_TMP/dragsource.log" 2>"$E2E_TMP/dragsource.err" &
    DRAG_PID=$!
    E2E_BG_PIDS+=($!)
    wait_window "Veltrin drag source"
    DRAG_WINDOW=$WINDOW
}

stop_drag_source() {
    kill "$DRAG_PID" 2>/dev/null
    wait "$DRAG_PID" 2>/dev/null
    wait_window_gone "$DRAG_WINDOW"
}

drag_to() {
    local wid=$1 x=$2 y=$3 i lines sx sy tx ty
    lines=$(wc -l <"$E2E_TMP/dragsource.log")
    window_geometry "$DRAG_WINDOW"
    sx=$((WX + WW / 2)) sy=$((WY + WH / 2))
    window_geometry "$wid"
    tx=$((WX + x)) ty=$((WY + y))
    xdotool mousemove "$sx" "$sy"
    sleep 0.2
    xdotool mousedown 1
    sleep 0.3
    # In steps, as a hand moves: the drag starts, enters the target and
    # hovers there before the button is let go.
    for i in 1 2 3 4 5 6 7 8 9 10; do
        xdotool mousemove "$((sx + (tx - sx) * i / 10))" "$((sy + (ty - sy) * i / 10))"
        sleep 0.1
    done
    xdotool mousemove "$((tx + 1))" "$ty"
    sleep 0.3
    xdotool mousemove "$tx" "$ty"
    sleep 0.3
    xdotool mouseup 1
    DRAG_RESULT=
    for i in $(seq 1 50); do
        if [ "$(wc -l <"$E2E_TMP/dragsource.log")" -gt "$lines" ]; then
            DRAG_RESULT=$(tail -n1 "$E2E_TMP/dragsource.log")
            break
        fi
        sleep 0.1
    done
    [ -n "$DRAG_RESULT" ] || fail "the drag did not end"
    sleep 0.3
}

left_digit_pos() {
    # 14 characters come before the digits; the pair of pixel x is the
    # (15 - x)th, right glyph's digit first; "_" follows every 8 digits.
    local digit=$(((15 - $1) * 2 + 1))
    echo $((14 + digit + digit / 8))
}
