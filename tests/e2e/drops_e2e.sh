#!/usr/bin/env bash
# End to end, under a real X display, with a drag source of the test's own
# that drags a picture file as a file manager does (its URL and its path as
# text):
# 1. dropped onto the data box, the drop is refused: the box stays empty, so
#    Copy says the box is empty;
# 2. dropped onto the left preview, the picture loads into the left side:
#    Generate and Copy then give its data text beside the built-in right
#    glyph;
# 3. two files dropped together onto the right preview load into the right
#    side (the first) and the left (the second).
# The picture is a 16 x 32 PBM, loaded without resampling or message.
# Usage: drops_e2e.sh [--bin path/to/Veltrin] --dragsource path/to/veltrin-e2e-dragsource
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
start_xvfb

# The glyph's bit of pixel (x, y): an uneven pattern, different in every row.
bit() { echo $(((($1 * 5 + $2 * 3 + $1 * $2 / 3) % 7) < 3 ? 1 : 0)); }

picture="$E2E_TMP/pictures/dropped glyph.pbm"
mkdir -p "$(dirname "$picture")"
write_pbm "$picture" bit 1

start_main_window
main=$MAIN_WINDOW
start_drag_source --with-text "$picture"
window_geometry "$main"
# Where the template puts the controls, in dialog units of a 273 x 228
# window: the data box at (15, 100) and 240 x 93, the left preview's
# picture at (7, 23), 16 x 32 pixels inside its frame.
box_x=$(((15 + 120) * WW / 273)) box_y=$(((100 + 46) * WH / 228))
preview_x=$((7 * WW / 273 + 9)) preview_y=$((23 * WH / 228 + 17))

# 1. Onto the data box: refused, and nothing went into the box.
drag_to "$main" "$box_x" "$box_y"
[ "$DRAG_RESULT" = "refused" ] || fail "the data box took the dropped file ($DRAG_RESULT)"
focus_window "$main"
# The focus starts on Quit: Load Left, the data box, Load Right, Generate,
# then Copy Data to Clipboard.
press Tab Tab Tab Tab Tab space
read_message
expect_message "The data box is empty: nothing was copied."

# 2. Onto the left preview: the picture loads, without a message.
drag_to "$main" "$preview_x" "$preview_y"
[ "$DRAG_RESULT" = "dropped" ] || fail "the left preview refused the dropped picture ($DRAG_RESULT)"
if xdotool search --onlyvisible --name '^Veltrin$' >/dev/null 2>&1; then
    fail "the drop of a 16 x 32 picture showed a message"
fi
# From Copy: Generate, then Copy again.
generate_and_copy shift+Tab

expect_left_glyph_text bit "$E2E_TMP/expected.txt"
expect_clipboard "$E2E_TMP/expected.txt" "the clipboard's data text is not that of the dropped picture"

# 3. Two files dropped together onto the right preview: the first loads
#    into the right side, the second into the left.
first_bit() { echo $(((($1 * 3 + $2 * 7 + ($1 ^ $2)) % 5) < 2 ? 1 : 0)); }
second_bit() { echo $(((($1 + $2 * 2 + $1 * $2 / 5) % 3) == 0 ? 1 : 0)); }
write_pbm "$E2E_TMP/pictures/first.pbm" first_bit 1
write_pbm "$E2E_TMP/pictures/second.pbm" second_bit 1
stop_drag_source
start_drag_source "$E2E_TMP/pictures/first.pbm" "$E2E_TMP/pictures/second.pbm"
window_geometry "$main"
# The right preview's picture at (137, 23) in dialog units.
right_x=$((137 * WW / 273 + 9))
drag_to "$main" "$right_x" "$preview_y"
[ "$DRAG_RESULT" = "dropped" ] || fail "the right preview refused two dropped pictures ($DRAG_RESULT)"
if xdotool search --onlyvisible --name '^Veltrin$' >/dev/null 2>&1; then
    fail "the drop of two 16 x 32 pictures showed a message"
fi
focus_window "$main"
# The focus is still on Copy: Generate, then Copy.
generate_and_copy shift+Tab
: >"$E2E_TMP/expected2.txt"
for ((y = 0; y < 32; y++)); do
    digits=
    for ((x = 15; x >= 0; x--)); do
        digits+="$(first_bit "$x" "$y")$(second_bit "$x" "$y")"
    done
    printf '        LONG %%%s_%s_%s_%s\r\n' "${digits:0:8}" "${digits:8:8}" "${digits:16:8}" "${digits:24:8}" \
        >>"$E2E_TMP/expected2.txt"
done
expect_clipboard "$E2E_TMP/expected2.txt" "two files dropped onto the right preview did not load right, then left"

quit_with_escape "$main"
echo "PASS: a file dropped onto the data box is refused, one dropped onto a preview loads, two load into both sides"
