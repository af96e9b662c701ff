#!/usr/bin/env bash
# End to end, under a real X display: start Veltrin with two pictures on its
# command line, as a file manager's "Open with" does (relative names, one
# with a space). The left one is 32 x 64 and brings "Image resized to 16x32
# pixels"; the right one is 16 x 32. Generate Character Data and Copy Data
# to Clipboard then give the data text of the two pictures. Both are black
# and white PBMs (the left one of 2 x 2 blocks), so the expected text
# follows from their bit patterns alone. Then the left one alone, beside the
# built-in R.
# Usage: commandline_e2e.sh [--bin path/to/Veltrin]
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
start_xvfb

# The bits of the two glyphs at pixel (x, y): lib.sh's uneven patterns.
mkdir -p "$E2E_TMP/pictures"
write_pbm "$E2E_TMP/pictures/left 32x64.pbm" left_bit 2
write_pbm "$E2E_TMP/pictures/right.pbm" right_bit 1

# start_veltrin runs the program in $E2E_TMP.
start_main_window "pictures/left 32x64.pbm" pictures/right.pbm
main=$MAIN_WINDOW
# The left picture's load says it was resized, over the window.
accept_message

# The focus is still on Quit: Load Left Image, the data box, Load Right
# Image, then Generate Character Data; Copy Data to Clipboard follows it.
generate_and_copy Tab Tab Tab Tab

pair_text left_bit right_bit >"$E2E_TMP/expected.txt"
# The line format is the one of the built-in pair's golden text.
head -c 14 "$(golden_file builtin_pair.txt)" | cmp -s - <(head -c 14 "$E2E_TMP/expected.txt") ||
    fail "the expected text does not start its lines as the golden text does"

expect_clipboard "$E2E_TMP/expected.txt" "the clipboard's data text is not that of the two pictures named on the command line"

quit_with_escape "$main"

# One picture named, as "Open with" passes one file: it is decoded while the
# window starts and loads into the left glyph with the same message; the
# right one stays the built-in R.
start_main_window "pictures/left 32x64.pbm"
main=$MAIN_WINDOW
accept_message
generate_and_copy Tab Tab Tab Tab
expect_left_glyph_text left_bit "$E2E_TMP/expected-one.txt"
expect_clipboard "$E2E_TMP/expected-one.txt" "the clipboard's data text is not that of the one picture named and the built-in R"
quit_with_escape "$main"

# Three or more files, as a file manager passes every selected one: with a
# display the window opens, the first two load (the left one says it was
# resized) and a message names the files left out.
start_main_window "pictures/left 32x64.pbm" pictures/right.pbm c.png "my pictures/d.png"
main=$MAIN_WINDOW
accept_message
read_message
expect_message "Only the first two pictures were loaded: 2 files were left out." "c.png" "my pictures/d.png"
generate_and_copy Tab Tab Tab Tab
expect_clipboard "$E2E_TMP/expected.txt" "with four files named, the data text is not that of the first two"
quit_with_escape "$main"

# Without a display: the refusal on standard error and status 2, and a wrong
# option is a usage message with status 2, not Qt's abort for want of a
# display.
for args in "a.png b.png c.png|too many pictures (3)" "--bogus|Unknown option 'bogus'"; do
    read -ra argv <<<"${args%%|*}"
    ( cd "$E2E_TMP" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$E2E_TMP/home" \
        "$VELTRIN_BIN" "${argv[@]}" >"$E2E_TMP/veltrin.log" 2>&1 ) &
    VELTRIN_PID=$!
    wait_exit "$VELTRIN_PID" 10 || fail "Veltrin ${args%%|*} without a display did not end by itself"
    [ "$EXIT_STATUS" -eq 2 ] || fail "Veltrin ${args%%|*} without a display ended with status $EXIT_STATUS, not 2"
    grep -qF "${args#*|}" "$E2E_TMP/veltrin.log" || fail "no message \"${args#*|}\" for ${args%%|*}"
    grep -qF "Try 'Veltrin --help'" "$E2E_TMP/veltrin.log" || fail "no pointer to --help for ${args%%|*}"
done

# Without a display, started plainly, with a picture or with --font: one
# line on standard error says that no window can open, and the status is 1,
# not Qt's abort (134) with its advice to reinstall. The runtime folder
# holds no compositor's socket.
mkdir -p "$E2E_TMP/no-runtime"
chmod 700 "$E2E_TMP/no-runtime"
for args in "" "pictures/right.pbm" "--font"; do
    read -ra argv <<<"$args"
    ( cd "$E2E_TMP" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u QT_QPA_PLATFORM \
        XDG_RUNTIME_DIR="$E2E_TMP/no-runtime" HOME="$E2E_TMP/home" \
        "$VELTRIN_BIN" "${argv[@]}" >"$E2E_TMP/veltrin.out" 2>"$E2E_TMP/veltrin.log" ) &
    VELTRIN_PID=$!
    wait_exit "$VELTRIN_PID" 10 || fail "Veltrin $args without a display did not end by itself"
    [ "$EXIT_STATUS" -eq 1 ] || fail "Veltrin $args without a display ended with status $EXIT_STATUS, not 1"
    [ "$(cat "$E2E_TMP/veltrin.log")" = "Veltrin: cannot open a window: there is no display (DISPLAY and WAYLAND_DISPLAY are not set)" ] ||
        fail "Veltrin $args without a display did not say so in one line"
    [ ! -s "$E2E_TMP/veltrin.out" ] || fail "Veltrin $args without a display wrote to standard output"
done

# --version, as GNU programs give it.
"$VELTRIN_BIN" --version >"$E2E_TMP/version.txt" 2>&1 || fail "Veltrin --version ended with status $?"
[ "$(sed -n 2p "$E2E_TMP/version.txt")" = "Copyright (C) 2026 Veltrin authors" ] &&
    [ "$(sed -n 3p "$E2E_TMP/version.txt")" = "License MIT: <https://opensource.org/license/mit>." ] ||
    fail "Veltrin --version does not give the copyright and the licence: $(cat "$E2E_TMP/version.txt")"
echo "PASS: pictures named on the command line, two or one, reach the clipboard; more than two say which were left out; without a display one line and status 1"
