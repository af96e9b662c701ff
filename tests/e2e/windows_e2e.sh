#!/usr/bin/env bash
# Veltrin.exe end to end under Wine, on the display and Wine prefix that
# scripts/windows-test.sh set up: start, Generate Character Data and Copy
# Data to Clipboard (the X11 clipboard then holds the golden text), the
# real system menu (Alt+Space), Escape ends it with status 0.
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

# 2. The system menu: Alt+Space opens Windows' own menu (a new popup
# window), whose last item is "&About Veltrin..."; Escape closes it.
# Choosing that item is not driven here: under Wine without a window
# manager neither the keyboard nor a click reached the popup's items.
before=$(xdotool search --onlyvisible --name '' 2>/dev/null | sort)
focus_window "$MAIN_WINDOW"
press alt+space
sleep 1
after=$(xdotool search --onlyvisible --name '' 2>/dev/null | sort)
[ "$after" != "$before" ] || fail "Alt+Space opened no system menu"
press Escape
echo "ok: Alt+Space opens the system menu"

quit_with_escape "$MAIN_WINDOW"
echo "ok: Escape quits with status 0"
