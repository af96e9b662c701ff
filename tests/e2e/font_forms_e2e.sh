#!/usr/bin/env bash
# End to end, under a real X display, the font window reading the output
# forms veltrin-data writes, told apart by content:
# 1. `Veltrin FILE` with the C form of a 128-block font opens it, and Copy
#    All Data Text gives the same font's LONG text;
# 2. the same with the bytes form (a binary file);
# 3. Paste Data Text takes the assembler form of the built-in pair from
#    the clipboard into block 0 of an untitled font.
# Usage: font_forms_e2e.sh [--bin path/to/Veltrin]
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
start_xvfb

long=$(golden_file forms/font128_long.txt)
require_file "$long" "the golden files of the output forms"

# 1 and 2. A file of each form named alone; the window's text is the long form's.
cp "$(golden_file forms/font128_c.txt)" "$E2E_TMP/glyphs c.txt"
cp "$(golden_file forms/font128_bytes.bin)" "$E2E_TMP/glyphs.bin"
for name in "glyphs c.txt" "glyphs.bin"; do
    start_veltrin "$E2E_TMP/$name"
    wait_window "$name - Veltrin Font" 15
    fw=$WINDOW
    focus_window "$fw"
    press ctrl+shift+c
    expect_clipboard "$long" "the font window opened $name to other glyphs"
    press ctrl+w
    expect_clean_exit "closing the font window of $name"
done

# 3. The built-in pair's assembler text pasted into an untitled font: block
# 0 is the pair, the other 127 blocks stay blank.
expected="$E2E_TMP/pasted.txt"
cp "$(golden_file builtin_pair.txt)" "$expected"
for ((i = 0; i < 127 * 32; i++)); do
    printf '        LONG %%00000000_00000000_00000000_00000000\r\n'
done >>"$expected"
start_veltrin --font
wait_window "Untitled - Veltrin Font" 15
fw=$WINDOW
set_clipboard "$(cat "$(golden_file forms/pair_asm.txt)")"
focus_window "$fw"
press ctrl+shift+v
wait_window "Untitled* - Veltrin Font" 5
fw=$WINDOW
focus_window "$fw"
press ctrl+shift+c
expect_clipboard "$expected" "Paste Data Text did not read the assembler form"
press ctrl+w
wait_window "Veltrin" 5
box=$WINDOW
focus_window "$box"
# Save has the focus; Discard is the next button.
press Tab space
expect_clean_exit "closing the pasted font window"
