# Helpers for end-to-end tests of the real Veltrin program on weston, a
# Wayland compositor that draws no title bars: Qt's wayland platform draws
# its own (client-side decorations), with close, maximise and minimise
# buttons on every window. weston runs on its X11 backend inside a private
# Xvfb (pixman rendering, no GPU), so that the pointer and the keys come
# from xdotool as on X: what the X server sends to weston's window, weston
# sends on to the client under its pointer or with its keyboard focus.
# Source this file instead of lib.sh; it sources lib.sh and replaces the
# small functions that talk to the display (lib.sh lists them), under the
# same names and with the same meaning.
#
#     source "$(dirname "$0")/weston_lib.sh"
#     e2e_init "$@"            # --bin PATH
#     start_weston             # Xvfb, then weston on it (1024 x 768)
#     start_main_window
#     click_title_button "$MAIN_WINDOW" maximise
#     ...
#
# Window ids are the views of weston's scene graph (weston --debug, read
# with weston-debug scene-graph), which gives each window's title and its
# rectangle on the output, title bar included, in output pixels; the
# output lies at the X screen's top-left corner, so they are X pixels too.
#
# Functions beyond lib.sh's:
#   start_weston              start Xvfb and weston on it, wait until its
#                             shell has drawn the background; skips the
#                             test (77) with the reason when it cannot start
#   weston_windows            print the program's shown windows, one a
#                             line: id x1 y1 x2 y2 title
#   click_title_button WID B  click button B (close, maximise, minimise) of
#                             the title bar Qt draws on window WID
#   title_bar_click WID       click WID's title bar beside the buttons,
#                             which activates it
#   super_tab                 press and release Super+Tab (weston's window
#                             switcher, which also brings a minimised window
#                             back)
#   requests NAME             print how many xdg_toplevel requests NAME
#                             (set_maximized, unset_maximized, ...) Veltrin
#                             has sent so far (its WAYLAND_DEBUG log)

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

WESTON_PID=
WESTON_SOCKET=veltrin-e2e
OUTPUT_WIDTH=1024
OUTPUT_HEIGHT=768

e2e_stop_display() {
    if [ -n "$WESTON_PID" ] && kill -0 "$WESTON_PID" 2>/dev/null; then
        kill "$WESTON_PID" 2>/dev/null
        wait "$WESTON_PID" 2>/dev/null
    fi
    stop_xvfb
}

e2e_init() {
    VELTRIN_BIN="$E2E_SOURCE_DIR/build/bin/Veltrin"
    while [ $# -gt 0 ]; do
        case "$1" in
        --bin) VELTRIN_BIN=$2; shift 2 ;;
        *) shift ;;
        esac
    done
    require_tools "scripts/install-deps.sh installs weston, Xvfb, xdotool and ImageMagick" \
        weston weston-debug Xvfb xdotool import
    local plugins
    plugins=$(qtpaths6 --plugin-dir 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)
    ls "$plugins"/platforms/libqwayland-*.so >/dev/null 2>&1 || skip "Qt's wayland platform is missing (qt6-wayland)"
    ls "$plugins"/wayland-decoration-client/*.so >/dev/null 2>&1 ||
        skip "Qt's client-side decorations are missing (qt6-wayland)"
    e2e_prepare_run veltrin-weston-e2e
}

weston_scene() {
    weston-debug scene-graph 2>/dev/null
}

start_weston() {
    start_xvfb 1280x1024x24
    local runtime="$E2E_TMP/runtime" i
    mkdir -p "$runtime"
    chmod 700 "$runtime"
    # No panel, no screen lock or fade, no animations: a plain background
    # on which the windows stand still.
    cat >"$E2E_TMP/weston.ini" <<EOF
[core]
xwayland=false
idle-time=0
[shell]
panel-position=none
background-color=0xff203040
locking=false
animation=none
startup-animation=none
close-animation=none
focus-animation=none
EOF
    local launcher=()
    if [ "$(id -u)" -eq 0 ]; then
        # weston will not run as root; a user namespace makes it an
        # ordinary user whose files are root's outside.
        unshare --user --map-user=1000 --map-group=1000 true 2>/dev/null ||
            skip "weston cannot run as root here and no user namespace can be made (unshare --user)"
        launcher=(unshare --user --map-user=1000 --map-group=1000)
    fi
    env -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$runtime" HOME="$E2E_TMP" \
        "${launcher[@]}" weston --debug --config="$E2E_TMP/weston.ini" --backend=x11-backend.so --use-pixman \
        --width=$OUTPUT_WIDTH --height=$OUTPUT_HEIGHT --socket=$WESTON_SOCKET >"$E2E_TMP/weston.log" 2>&1 &
    WESTON_PID=$!
    export XDG_RUNTIME_DIR="$runtime"
    export WAYLAND_DISPLAY=$WESTON_SOCKET
    for i in $(seq 1 100); do
        weston_scene | grep -q 'background for output' && break
        if ! kill -0 "$WESTON_PID" 2>/dev/null; then
            tail -n 20 "$E2E_TMP/weston.log" >&2
            skip "the compositor (weston on its X11 backend) could not start"
        fi
        sleep 0.1
    done
    weston_scene | grep -q 'background for output' ||
        { tail -n 20 "$E2E_TMP/weston.log" >&2; skip "weston's shell did not start within 10 s"; }
    for i in $(seq 1 50); do
        WESTON_XWINDOW=$(xdotool search --onlyvisible --class '^Weston Compositor$' 2>/dev/null | head -n1)
        [ -n "$WESTON_XWINDOW" ] && break
        sleep 0.1
    done
    [ -n "$WESTON_XWINDOW" ] || fail "weston's window is not on the X screen"
    xdotool windowfocus "$WESTON_XWINDOW" 2>/dev/null
    # The pointer enters weston's window from outside, so that weston
    # follows it from then on.
    xdotool mousemove 1200 1000
    sleep 0.1
    xdotool mousemove $((OUTPUT_WIDTH - 20)) $((OUTPUT_HEIGHT - 20))
    sleep 0.1
}

# Qt's wayland platform, with the protocol logged (WAYLAND_DEBUG) so that
# the requests a click made can be counted.
veltrin_display_env() {
    VELTRIN_ENV=(-u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client)
}

weston_windows() {
    weston_scene | awk '/role xdg_toplevel/ { view = $0; next }
        view != "" && /position:/ { print view " " $0; view = "" }' |
        sed -n "s/.*PID \([0-9]*\), surface ID [0-9]*, top-level window '\(.*\)' of [^,]*, \(0x[0-9a-f]*\)):.*position: (\(-\{0,1\}[0-9]*\), \(-\{0,1\}[0-9]*\)) -> (\(-\{0,1\}[0-9]*\), \(-\{0,1\}[0-9]*\)).*/\1 \3 \4 \5 \6 \7 \2/p" |
        awk -v pid="${VELTRIN_PID:-}" 'pid == "" || $1 == pid { $1 = ""; print substr($0, 2) }'
}

window_titled() {
    weston_windows | awk -v t="$1" '{ id = $1; $1 = $2 = $3 = $4 = $5 = ""; if (substr($0, 6) == t) { print id; exit } }'
}

shown_windows_note() {
    printf ' (shown: %s)' "$(weston_windows | tr '\n' ';')"
}

window_shown() {
    weston_windows | awk '{ print $1 }' | grep -qx "$1"
}

window_geometry() {
    local rect
    rect=$(weston_windows | awk -v id="$1" '$1 == id { print $2, $3, $4 - $2, $5 - $3 }')
    [ -n "$rect" ] || fail "no geometry for window $1$(shown_windows_note)"
    read -r WX WY WW WH <<<"$rect"
}

# The title bar Qt draws is 30 pixels high, its buttons 18 pixels wide, 8
# from the right edge and 5 apart: close, maximise, minimise.
title_button_point() {
    window_geometry "$1"
    case "$2" in
    close) BX=$((WX + WW - 17)) ;;
    maximise) BX=$((WX + WW - 40)) ;;
    minimise) BX=$((WX + WW - 63)) ;;
    *) fail "no title-bar button $2" ;;
    esac
    BY=$((WY + 15))
}

pointer_to() {
    xdotool mousemove "$1" "$2"
    sleep 0.15
}

click_title_button() {
    title_button_point "$1" "$2"
    pointer_to "$BX" "$BY"
    xdotool click 1
    sleep 0.3
    # Away from the buttons again, onto the background, where the pointer
    # presses nothing.
    pointer_to $((OUTPUT_WIDTH - 20)) $((OUTPUT_HEIGHT - 20))
}

title_bar_click() {
    window_geometry "$1"
    pointer_to $((WX + 40)) $((WY + 15))
    xdotool click 1
    sleep 0.2
    pointer_to $((OUTPUT_WIDTH - 20)) $((OUTPUT_HEIGHT - 20))
}

# Clicking the title bar activates the window.
request_focus() {
    title_bar_click "$1"
}

# The close button's cross is drawn in the text colour on the active window
# and greyed on the others: its middle pixel is black only on the active one.
window_focused() {
    window_shown "$1" || return 1
    title_button_point "$1" close
    local pixel
    pixel=$(import -window root -crop "1x1+$BX+$BY" txt:- 2>/dev/null | tail -n1)
    case "$pixel" in
    *"#000000"*) return 0 ;;
    *) return 1 ;;
    esac
}

send_key() {
    xdotool key --clearmodifiers "$1" || fail "xdotool key $1"
}

send_text() {
    xdotool type --delay 20 -- "$1" || fail "xdotool type"
}

super_tab() {
    xdotool keydown super
    sleep 0.1
    xdotool key Tab
    sleep 0.1
    xdotool keyup super
    sleep 0.3
}

requests() {
    grep -c -- "-> xdg_toplevel@[0-9]*\.$1(" "$E2E_TMP/veltrin.log" 2>/dev/null
}

clipboard_text() {
    fail "the clipboard is not read on weston"
}

set_clipboard() {
    fail "the clipboard is not set on weston"
}

screenshot() {
    window_geometry "$1"
    import -window root -crop "${WW}x$WH+$WX+$WY" "png:$2" || fail "import could not grab window $1"
}
