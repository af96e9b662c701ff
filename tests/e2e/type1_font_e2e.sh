#!/usr/bin/env bash
# End to end, under a real X display: Type 1 fonts open in the font window.
# From an installed Type 1 font (URW's Nimbus Mono PS, raw binary) the test
# makes the two files users have: a .pfa (the encrypted part in hex) and a
# .pfb (three segments, each after its 6-byte header). `Veltrin a.pfa` and
# `Veltrin --font a.pfb` each open the Import Font dialog on it; OK imports,
# Save writes the data text, and it equals what `veltrin-data font` makes
# of the same file.
# Usage: type1_font_e2e.sh [--bin path/to/Veltrin]
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

raw=/usr/share/fonts/type1/urw-base35/NimbusMonoPS-Regular.t1
require_file "$raw" fonts-urw-base35
command -v python3 >/dev/null 2>&1 || skip "python3 is missing"
python3 - "$raw" "$E2E_TMP/a.pfa" "$E2E_TMP/a.pfb" <<'PY' || fail "could not make the Type 1 files"
import struct, sys
data = open(sys.argv[1], "rb").read()
start = data.index(b"eexec") + len(b"eexec")
while data[start:start + 1] in (b"\r", b"\n"):
    start += 1
end = data.rindex(b"cleartomark")
end = data.rindex(b"0" * 64, 0, end)
while data[end - 1:end] in (b"0", b"\r", b"\n"):
    end -= 1
clear, secret, trailer = data[:start], data[start:end], data[end:]
hexed = b"\n".join(secret[i:i + 32].hex().encode() for i in range(0, len(secret), 32))
open(sys.argv[2], "wb").write(clear + hexed + b"\n" + trailer.lstrip(b"\r\n"))
segment = lambda kind, body: b"\x80" + bytes([kind]) + struct.pack("<I", len(body)) + body
open(sys.argv[3], "wb").write(segment(1, clear) + segment(2, secret) + segment(1, trailer) + b"\x80\x03")
PY
find_veltrin_data
"$VELTRIN_DATA" font "$E2E_TMP/a.pfb" -o "$E2E_TMP/expected.txt" 2>/dev/null || fail "veltrin-data font refused the .pfb"
"$VELTRIN_DATA" font "$E2E_TMP/a.pfa" -o "$E2E_TMP/expected-pfa.txt" 2>/dev/null || fail "veltrin-data font refused the .pfa"
cmp -s "$E2E_TMP/expected.txt" "$E2E_TMP/expected-pfa.txt" || fail "the .pfa and the .pfb give different texts"

start_xvfb
n=0
for args in "a.pfa" "--font a.pfb"; do
    read -ra argv <<<"$args"
    start_veltrin "${argv[@]}"
    wait_window "Import Font" 15
    dialog=$WINDOW
    focus_window "$dialog"
    press Return
    wait_window_gone "$dialog"
    n=$((n + 1))
    save_new_font "$E2E_TMP/imported$n.txt"
    cmp "$E2E_TMP/imported$n.txt" "$E2E_TMP/expected.txt" || fail "Veltrin $args imported another font than veltrin-data font"
    focus_window "$FONT_WINDOW"
    press ctrl+w
    expect_clean_exit "closing the saved font window ($args)"
done
echo "PASS: a .pfa and a .pfb open in the font window and import as veltrin-data font imports them"
