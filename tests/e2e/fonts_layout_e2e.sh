#!/usr/bin/env bash
# Through a real X display: the layout checks of the main window, the About
# box and the character editor (every text whole in its control, the
# editor's controls clear of its grid) and of the file dialog (every column
# shows its texts whole) run on the X11 platform under Xvfb
# at Qt's scale factors 1, 1.5 and 2, with Noto Sans as the desktop's sans
# font (KDE Plasma's default); the checks themselves take each common font
# in turn, in English and again in German. Then the real program opens its
# editor in that setting at 2x.
# Usage: fonts_layout_e2e.sh [--bin path/to/Veltrin] --layout-test PATH --editor-test PATH
#                            --filedialog-test PATH
source "$(dirname "$0")/lib.sh"
layout_test= editor_test= filedialog_test=
args=("$@")
for ((i = 0; i < ${#args[@]}; i++)); do
    case "${args[$i]}" in
    --layout-test) layout_test=${args[$((i + 1))]} ;;
    --editor-test) editor_test=${args[$((i + 1))]} ;;
    --filedialog-test) filedialog_test=${args[$((i + 1))]} ;;
    esac
done
e2e_init "$@"
[ -x "$layout_test" ] && [ -x "$editor_test" ] && [ -x "$filedialog_test" ] ||
    fail "no layout test programs (--layout-test, --editor-test, --filedialog-test)"
fc-list ":family=Noto Sans" family | grep -q . ||
    skip "Noto Sans is not installed (scripts/install-deps.sh installs fonts-noto-core)"
# A screen of 2560 x 1600 pixels: 1280 x 800 at 2x, as a laptop's.
start_xvfb 2560x1600x24

# The desktop's sans font: Noto Sans, for every program of this test.
cat >"$E2E_TMP/fonts.conf" <<'CONF'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <alias binding="strong"><family>sans-serif</family><prefer><family>Noto Sans</family></prefer></alias>
</fontconfig>
CONF
export FONTCONFIG_FILE="$E2E_TMP/fonts.conf"
fc-match sans-serif | grep -q "Noto Sans" || fail "fontconfig does not take Noto Sans as the sans font: $(fc-match sans-serif)"

for factor in 1 1.5 2; do
    for run in "$layout_test noTextClipped importFontDialogFits" "$editor_test window controlsClearOfPaintedArea" \
        "$filedialog_test openDialog"; do
        read -ra command <<<"$run"
        ( cd "$E2E_TMP" && HOME="$E2E_TMP/home" QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$factor "${command[@]}" \
            >"$E2E_TMP/check.log" 2>&1 ) ||
            fail "at ${factor}x on X11: $(basename "${command[0]}") failed: $(grep -E 'FAIL|needs' "$E2E_TMP/check.log")"
        grep -q "Totals: [1-9][0-9]* passed, 0 failed" "$E2E_TMP/check.log" ||
            fail "at ${factor}x: $(basename "${command[0]}") ran no check"
    done
    # The same checks with the windows' texts in German, which are longer.
    for run in "$layout_test noTextClipped importFontDialogFits" "$editor_test controlsClearOfPaintedArea"; do
        read -ra command <<<"$run"
        ( cd "$E2E_TMP" && HOME="$E2E_TMP/home" QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$factor VELTRIN_TEST_LANGUAGE=de \
            "${command[@]}" >"$E2E_TMP/check.log" 2>&1 ) ||
            fail "at ${factor}x on X11 in German: $(basename "${command[0]}") failed: $(grep -E 'FAIL|needs' "$E2E_TMP/check.log")"
        grep -q "Totals: [1-9][0-9]* passed, 0 failed" "$E2E_TMP/check.log" ||
            fail "at ${factor}x in German: $(basename "${command[0]}") ran no check"
    done
done

# The real program in that setting: the editor opens, its OK ends it.
QT_SCALE_FACTOR=2 start_main_window
main=$MAIN_WINDOW
open_left_editor
screenshot "$EDITOR_WINDOW" "$E2E_TMP/editor-noto-2x.png"
press Escape
wait_window_gone "$EDITOR_WINDOW"
quit_with_escape "$main"
echo "PASS: every dialog's text fits, in English and in German, with Noto Sans and each common font at 1x, 1.5x and 2x on X11"
