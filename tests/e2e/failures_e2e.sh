#!/usr/bin/env bash
# End to end, under a real X display: failures that lose nothing.
# 1. Load Left Image of a text file through the real file dialog: "File not
#    found or invalid format", naming the file and the reason; the left glyph
#    stays, so Generate and Copy still give the built-in pair's text.
# 2. Save Left Image as ".gif", which no encoder writes, to a new name and
#    over an old file: "Could not save the image.", naming the file, the
#    reason and the extensions that do save; the folder keeps exactly the
#    files it had, byte for byte, and the dialog does not ask to replace the
#    old file, which the save could never write. Then a JPEG save, which
#    says how many pixels the written file changed.
#    Then over a read-only (0444) BMP: where it may be written (as root) it
#    is replaced and stays read-only; elsewhere "the file is read-only" and
#    the file stays as it was.
# 3. Copy Data to Clipboard with the data box emptied: the clipboard keeps
#    what another program put there.
# Usage: failures_e2e.sh [--bin path/to/Veltrin]
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
start_xvfb

folder="$E2E_TMP/glyphs"
mkdir -p "$folder"
notes="$folder/notes.txt"
printf 'not a picture\n' >"$notes"
printf 'GIF89a old picture bytes' >"$folder/old.gif"
(cd "$folder" && sha256sum * >"$E2E_TMP/before.sum")
# expect_folder_kept WHAT: fails with WHAT unless the folder holds exactly
# the files it had, byte for byte.
expect_folder_kept() {
    (cd "$folder" && sha256sum * >"$E2E_TMP/after.sum")
    cmp -s "$E2E_TMP/before.sum" "$E2E_TMP/after.sum" ||
        fail "$1: $(diff "$E2E_TMP/before.sum" "$E2E_TMP/after.sum")"
}

start_main_window
main=$MAIN_WINDOW
focus_window "$main"

# 1. The focus starts on Quit; Load Left Image is the next tab stop.
press Tab space
choose_file "Open" "$notes"
read_message
expect_message "File not found or invalid format" "$notes: not a picture of a supported type"

# The glyph stayed: Generate Character Data, then Copy Data to Clipboard.
generate_and_copy Tab Tab Tab
expect_clipboard "$(golden_file builtin_pair.txt)" "after the failed load the left glyph is not the one shown"

# 2. From Copy: Edit Left, Edit Right, Save Left Image.
focus_window "$main"
press Tab Tab Tab space
choose_file "Save As" "$folder/glyph.gif"
read_message
expect_message "Could not save the image." \
    "$folder/glyph.gif: no picture type is saved with the extension \".gif\"" ".bmp" ".png"
expect_folder_kept "the failed save changed the folder"

# Again over the old ".gif" file: no picture type is saved with ".gif", so
# the dialog returns the name without asking to replace the file (the
# question would keep the dialog open); the save says why, and the old file
# stays byte for byte.
focus_window "$main"
press space
choose_file "Save As" "$folder/old.gif"
read_message
expect_message "Could not save the image." "$folder/old.gif: no picture type is saved with the extension \".gif\""
expect_folder_kept "the failed save over old.gif changed the folder"

# Over a read-only BMP, the same button again.
locked="$E2E_TMP/locked/glyph.bmp"
mkdir -p "$E2E_TMP/locked"
printf 'BM old bytes' >"$locked"
chmod 0444 "$locked"
focus_window "$main"
press space
fill_file_dialog "Save As" "$locked"
dialog=$FILE_DIALOG
prompt=
for i in $(seq 1 50); do
    prompt=$(xdotool search --onlyvisible --name '^Save As$' 2>/dev/null | grep -vx "$dialog" | head -n1)
    [ -n "$prompt" ] && break
    sleep 0.1
done
[ -n "$prompt" ] || fail "the save dialog did not ask before replacing the read-only glyph.bmp"
focus_window "$prompt"
press y
wait_window_gone "$dialog"
if [ -w "$locked" ]; then
    # Written as root: no message, a 16 x 32 bitmap, still mode 444.
    for i in $(seq 1 50); do
        [ "$(stat -c %s "$locked")" -gt 100 ] && break
        sleep 0.1
    done
    [ "$(head -c 2 "$locked")" = BM ] && [ "$(stat -c %s "$locked")" -gt 100 ] ||
        fail "the read-only glyph.bmp was not replaced by the glyph"
    [ "$(stat -c %a "$locked")" = 444 ] || fail "the replaced glyph.bmp has mode $(stat -c %a "$locked"), not 444"
else
    read_message
    expect_message "Could not save the image." "$locked: the file is read-only"
    [ "$(cat "$locked")" = "BM old bytes" ] || fail "the failed save changed the read-only glyph.bmp"
fi
# A JPEG save: the file is written, read back, and a message says how many
# of the glyph's pixels it changed (JPEG noise makes white pixels ink).
focus_window "$main"
press space
choose_file "Save As" "$folder/glyph.jpg"
read_message
expect_message "The image was saved, but the JPEG file does not keep the glyph exactly." \
    "; PNG or BMP keep the glyph exactly"
grep -Eq "^the JPEG file reads back with [1-9][0-9]* pixels? changed; PNG or BMP keep the glyph exactly\$" <<<"$MESSAGE" ||
    fail "the message gives no count of changed pixels: $MESSAGE"
[ "$(head -c 3 "$folder/glyph.jpg" | od -An -tx1 | tr -d ' ')" = "ffd8ff" ] || fail "glyph.jpg is no JPEG file"

# 3. From Save Left: Save Right, About, Quit, Load Left, the data box.
focus_window "$main"
press Tab Tab Tab Tab Tab ctrl+a Delete
set_clipboard "held before"
# The data box, Load Right, Generate, then Copy.
press Tab Tab Tab space
accept_message
[ "$(clipboard_text)" = "held before" ] || fail "an empty Copy changed the clipboard to: $(clipboard_text)"

quit_with_escape "$main"
echo "PASS: a failed load, a failed save and an empty Copy lose nothing"
