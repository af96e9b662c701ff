# Helpers for end-to-end tests of the real Veltrin program on Wayland: a
# headless sway of its own for each test, Veltrin on Qt's wayland platform,
# input through the tests' own helper (veltrin-e2e-wlinput: one virtual
# pointer and one virtual keyboard for the whole run), the clipboard through
# wl-clipboard. Source this file instead of lib.sh; it sources lib.sh and
# replaces the small functions that talk to the display (lib.sh lists
# them), under the same names and with the same meaning, so that lib.sh's
# steps built on them (wait_window, focus_window, press, choose_file,
# generate_and_copy, open_left_editor, quit_with_escape, read_message, ...)
# work unchanged.
#
#     source "$(dirname "$0")/wayland_lib.sh"
#     e2e_init "$@"            # --bin PATH --wlinput PATH [--scale N]
#     start_sway [SCALE]       # a 1280 x 1024 (logical) output at SCALE
#                              # (default --scale's, or 1)
#     start_main_window
#     ...
#
# Window ids are sway's container ids. sway floats the program's windows,
# which have a fixed size, and draws no border or title bar (the
# configuration says so), so a window's rectangle is its client area, in
# logical pixels: the pointer is placed in those.
#
# Functions beyond lib.sh's:
#   start_sway [SCALE]        start sway headless (in a user namespace when
#                             root, which sway needs), wait for its socket,
#                             start the input helper; skips the test (77)
#                             with the reason when the compositor cannot
#                             start
#   wl_input COMMAND...       send one command to the input helper and wait
#                             for its answer (see WaylandInput.cpp)
#   pointer_at WID X Y        move the pointer to client pixel (X, Y) of WID
#   mouse_down B, mouse_up B  press, release button B (1 left, 3 right)
#   click_at WID X Y [B]      move there, press and release B (default 1)
#   window_count              print how many windows are shown

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

SWAY_PID=
WLINPUT_PID=
SWAY_SCALE=1
OUTPUT_WIDTH=1280
OUTPUT_HEIGHT=1024

# The compositor, and the input helper that talks to it, are the display.
e2e_stop_display() {
    if [ -n "$WLINPUT_PID" ]; then
        kill "$WLINPUT_PID" 2>/dev/null
        wait "$WLINPUT_PID" 2>/dev/null
    fi
    if [ -n "$SWAY_PID" ] && kill -0 "$SWAY_PID" 2>/dev/null; then
        kill "$SWAY_PID" 2>/dev/null
        wait "$SWAY_PID" 2>/dev/null
    fi
}

e2e_init() {
    VELTRIN_BIN="$E2E_SOURCE_DIR/build/bin/Veltrin"
    WLINPUT_BIN=
    while [ $# -gt 0 ]; do
        case "$1" in
        --bin) VELTRIN_BIN=$2; shift 2 ;;
        --wlinput) WLINPUT_BIN=$2; shift 2 ;;
        --scale) SWAY_SCALE=$2; shift 2 ;;
        *) shift ;;
        esac
    done
    require_tools "scripts/install-deps.sh installs sway, wl-clipboard and jq" sway swaymsg wl-paste wl-copy jq
    [ -n "$WLINPUT_BIN" ] && [ -x "$WLINPUT_BIN" ] ||
        skip "the input helper veltrin-e2e-wlinput was not built (it needs libwayland-dev, libxkbcommon-dev, libwayland-bin and librust-wayland-protocols-dev)"
    local plugins
    plugins=$(qtpaths6 --plugin-dir 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)
    ls "$plugins"/platforms/libqwayland-*.so >/dev/null 2>&1 || skip "Qt's wayland platform is missing (qt6-wayland)"
    e2e_prepare_run veltrin-wl-e2e
}

start_sway() {
    SWAY_SCALE=${1:-$SWAY_SCALE}
    local runtime="$E2E_TMP/runtime" ready="$E2E_TMP/sway-ready" i
    mkdir -p "$runtime"
    chmod 700 "$runtime"
    # sway runs what its configuration's exec names with its own
    # environment: that tells the socket's name.
    cat >"$E2E_TMP/sway-ready.sh" <<EOF
#!/bin/sh
printf '%s\n' "\$WAYLAND_DISPLAY" >"$ready.tmp" && mv "$ready.tmp" "$ready"
EOF
    chmod +x "$E2E_TMP/sway-ready.sh"
    cat >"$E2E_TMP/sway.config" <<EOF
xwayland disable
output HEADLESS-1 mode $((OUTPUT_WIDTH * SWAY_SCALE))x$((OUTPUT_HEIGHT * SWAY_SCALE)) position 0 0 scale $SWAY_SCALE
default_border none
default_floating_border none
focus_follows_mouse no
exec $E2E_TMP/sway-ready.sh
EOF
    local launcher=()
    if [ "$(id -u)" -eq 0 ]; then
        # sway will not run as root; a user namespace makes it an ordinary
        # user whose files are root's outside.
        unshare --user --map-user=1000 --map-group=1000 true 2>/dev/null ||
            skip "sway cannot run as root here and no user namespace can be made (unshare --user)"
        launcher=(unshare --user --map-user=1000 --map-group=1000)
    fi
    env -u DISPLAY -u WAYLAND_DISPLAY -u SWAYSOCK XDG_RUNTIME_DIR="$runtime" HOME="$E2E_TMP" \
        WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        "${launcher[@]}" sway -c "$E2E_TMP/sway.config" >"$E2E_TMP/sway.log" 2>&1 &
    SWAY_PID=$!
    for i in $(seq 1 100); do
        [ -s "$ready" ] && break
        if ! kill -0 "$SWAY_PID" 2>/dev/null; then
            tail -n 20 "$E2E_TMP/sway.log" >&2
            skip "the compositor (sway, headless) could not start"
        fi
        sleep 0.1
    done
    [ -s "$ready" ] || { tail -n 20 "$E2E_TMP/sway.log" >&2; skip "the compositor (sway, headless) did not start within 10 s"; }
    export XDG_RUNTIME_DIR="$runtime"
    export WAYLAND_DISPLAY
    WAYLAND_DISPLAY=$(head -n1 "$ready")
    export SWAYSOCK
    SWAYSOCK=$(ls "$runtime"/sway-ipc.*.sock 2>/dev/null | head -n1)
    [ -S "$SWAYSOCK" ] || fail "sway's IPC socket is missing"
    unset DISPLAY
    # The output is the size and scale asked for: logical pixels for the
    # pointer, device pixels SCALE times as many.
    local output
    output=$(swaymsg -t get_outputs | jq -r '.[0] | "\(.scale) \(.rect.width)x\(.rect.height) \(.current_mode.width)x\(.current_mode.height)"')
    [ "$output" = "$SWAY_SCALE ${OUTPUT_WIDTH}x$OUTPUT_HEIGHT $((OUTPUT_WIDTH * SWAY_SCALE))x$((OUTPUT_HEIGHT * SWAY_SCALE))" ] ||
        fail "sway's output is \"$output\", not scale $SWAY_SCALE at ${OUTPUT_WIDTH}x$OUTPUT_HEIGHT logical pixels"

    coproc WLINPUT { exec "$WLINPUT_BIN" "$OUTPUT_WIDTH" "$OUTPUT_HEIGHT" 2>"$E2E_TMP/wlinput.log"; }
    local reply
    read -r -t 10 reply <&"${WLINPUT[0]}" || true
    if [ "$reply" != ready ]; then
        cat "$E2E_TMP/wlinput.log" >&2
        fail "the input helper did not start"
    fi
}

wl_input() {
    local reply
    printf '%s\n' "$*" >&"${WLINPUT[1]}" || fail "the input helper is gone"
    read -r -t 10 reply <&"${WLINPUT[0]}" || fail "the input helper did not answer \"$*\""
    [ "$reply" = ok ] || fail "input helper: $* -> $reply"
}

# Qt's wayland platform, on the compositor's runtime directory that
# start_sway exported.
veltrin_display_env() {
    VELTRIN_ENV=(-u DISPLAY QT_QPA_PLATFORM=wayland)
}

# The shown windows, one a line: id, then the title. While Veltrin runs,
# only its own: sway may still list the window of a run that has just
# ended.
sway_windows() {
    swaymsg -t get_tree 2>/dev/null |
        jq -r --arg pid "${VELTRIN_PID:-}" '.. | objects | select(.pid? != null and .visible == true)
            | select($pid == "" or (.pid | tostring) == $pid) | "\(.id) \(.name)"'
}

window_count() {
    sway_windows | wc -l
}

window_titled() {
    sway_windows | awk -v t="$1" '{ id = $1; $1 = ""; if (substr($0, 2) == t) { print id; exit } }'
}

shown_windows_note() {
    printf ' (shown: %s)' "$(sway_windows | tr '\n' ';')"
}

window_shown() {
    sway_windows | awk '{ print $1 }' | grep -qx "$1"
}

request_focus() {
    swaymsg "[con_id=$1] focus" >/dev/null 2>&1
}

window_focused() {
    [ "$(swaymsg -t get_tree 2>/dev/null | jq -r ".. | objects | select(.id? == $1) | .focused")" = true ]
}

send_key() {
    wl_input key "$1"
}

send_text() {
    wl_input type "$1"
}

clipboard_text() {
    timeout 10 wl-paste -n -t text/plain 2>/dev/null
}

set_clipboard() {
    printf '%s' "$1" | wl-copy --foreground -t text/plain >/dev/null 2>&1 &
    E2E_BG_PIDS+=($!)
    sleep 0.3
}

window_geometry() {
    local rect
    rect=$(swaymsg -t get_tree 2>/dev/null |
        jq -r ".. | objects | select(.id? == $1) | .rect | \"\(.x) \(.y) \(.width) \(.height)\"")
    [ -n "$rect" ] || fail "no geometry for window $1"
    read -r WX WY WW WH <<<"$rect"
}

# The program's windows have a fixed size and sway does not move a
# floating window by itself: the rectangle of the window last pointed into
# is asked for once.
POINTER_WID=
pointer_at() {
    if [ "$1" != "$POINTER_WID" ]; then
        window_geometry "$1"
        POINTER_WID=$1 POINTER_X=$WX POINTER_Y=$WY
    fi
    wl_input move $((POINTER_X + $2)) $((POINTER_Y + $3))
    sleep 0.1
}

mouse_down() { wl_input down "$1"; sleep 0.1; }
mouse_up() { wl_input up "$1"; sleep 0.1; }

click_at() {
    pointer_at "$1" "$2" "$3"
    mouse_down "${4:-1}"
    mouse_up "${4:-1}"
}

screenshot() {
    fail "screenshots are not taken on Wayland"
}
