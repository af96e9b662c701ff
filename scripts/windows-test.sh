#!/usr/bin/env bash
# The Windows build under Wine, in an Xvfb of its own: the unit tests that
# apply on Windows, veltrin-data.exe on the golden text, a picture pair, a
# font sheet and a TrueType font (by file and by family), and Veltrin.exe
# end to end (tests/e2e/windows_e2e.sh: Generate, Copy, the system menu)
# from the zip unpacked into a folder whose path holds spaces and non-ASCII
# letters, once without a window manager and once inside Wine's virtual
# desktop; the licences, version records and icon of the zip, and the
# installer installed and uninstalled silently, per user and per machine.
# Builds the toolchain and the programs first when they are missing
# (scripts/windows.sh), and the Linux veltrin-data it compares with; a
# comparison that cannot run fails.
#
# Usage: windows-test.sh
#   VELTRIN_WINDOWS_CACHE  the toolchain's cache (see windows-toolchain.sh)
#
# Ends with one line "windows: N passed, N failed"; exit status 1 when any
# check failed.
set -uo pipefail

source "$(dirname "$0")/windows-common.sh"
start=$(date +%s)

bash scripts/install-deps.sh windows || exit 1
bash scripts/windows.sh || exit 1

work=$(mktemp -d "${TMPDIR:-/tmp}/veltrin-wine.XXXXXX")
xvfb_pid=
cleanup() {
  WINEPREFIX=$work/prefix wineserver -k 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A fresh Wine prefix of our own, as a user's: Wine's own fonts (Tahoma,
# which Debian's Wine does not find by itself) are not added, so the
# dialogs must find their face as on a bare system. DejaVu is copied into
# its font folder: the family lookup is tested on DejaVu Sans Mono there.
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEARCH=win64
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 100); do
  grep -q '^[0-9][0-9]*$' "$work/display" 2>/dev/null && break
  sleep 0.1
done
export DISPLAY=:$(head -n1 "$work/display")
wineboot -i >"$work/wineboot.log" 2>&1
wineserver -w
fonts=$WINEPREFIX/drive_c/windows/Fonts
mkdir -p "$fonts"
ln -sf /usr/share/fonts/truetype/dejavu/DejaVuSans*.ttf "$fonts/"
# One wineserver for every run (each program then starts in 0.2 s, not 3).
wineserver -p

# Wine hands variables named WINEQT_* to the program as QT_*; QT_* itself it
# keeps to the Unix side. Qt Test prints nothing without a console unless
# told to log to standard error.
winpath() { printf 'Z:%s' "$1" | tr / '\\'; }
export WINEPATH="$(winpath "$stage");$(winpath "$prefix/bin")"
export WINEQT_FORCE_STDERR_LOGGING=1 WINEQTEST_FUNCTION_TIMEOUT=60000

passed=0
failed=0
pass() { passed=$((passed + 1)); echo "PASS: $*"; }
failure() { failed=$((failed + 1)); echo "FAIL: $*"; }

# ---- Unit tests: every one built for Windows, except these (each named
# with what differs there).
declare -A not_run=(
  [tst_filedialogs]="Qt's file dialog shows its columns 6 pixels wider than its view in Wine's fonts"
  [tst_fontcommand]="looks for fonts in fontconfig's folders and the console fonts of Linux"
  [tst_fontimport]="packs its fixtures with the gzip program"
  [tst_releasefiles]="checks the Debian package's manual pages and changelog, which the zip does not hold"
)
for exe in "$build"/bin/tst_*.exe; do
  name=$(basename "$exe" .exe)
  if [ -n "${not_run[$name]:-}" ]; then
    echo "SKIP: $name (${not_run[$name]})"
    continue
  fi
  if (cd "$work" && WINEQT_QPA_PLATFORM=offscreen \
      WINEQT_PLUGIN_PATH="$(winpath "$prefix/plugins")" \
      WINEQT_QPA_FONTDIR="$(winpath /usr/share/fonts/truetype/dejavu)" \
      timeout 300 wine "$exe" >"$work/$name.log" 2>&1); then
    pass "$name ($(grep -m1 '^Totals' "$work/$name.log"))"
  else
    failure "$name"
    grep -E '^(FAIL|   Actual|   Expected|Totals)' "$work/$name.log" | head -n 20
  fi
done

# ---- The zip: every bundled DLL has its licence text beside it.
if (source scripts/windows-licences.sh && check_licences "$stage") && [ -s "$stage/LICENSE.txt" ]; then
  pass "the zip holds the licence of every bundled DLL"
else
  failure "the zip holds the licence of every bundled DLL"
fi

# ---- The programs' version records (read with icoutils' wrestool) and
# Veltrin.exe's icon (icotool): the project's version, company and
# copyright, and the five sizes Windows shows.
year=$(sed -nE 's/^set\(VELTRIN_RELEASE_DATE ([0-9]{4})-.*/\1/p' CMakeLists.txt)
for exe in Veltrin veltrin-data; do
  record=$(wrestool -x --raw --type=version "$stage/$exe.exe" | python3 scripts/windows-version-record.py)
  missing=
  for line in "FILEVERSION=$version" "FileVersion=$version" "ProductVersion=$version" \
      "ProductName=Veltrin" "CompanyName=Veltrin authors" "OriginalFilename=$exe.exe" \
      "LegalCopyright=Copyright (C) $year Veltrin authors, MIT License"; do
    grep -qxF "$line" <<<"$record" || missing+=" [$line]"
  done
  if [ -z "$missing" ]; then pass "$exe.exe: its version record"; else failure "$exe.exe: its version record lacks$missing"; echo "$record"; fi
done
wrestool -x --type=group_icon "$stage/Veltrin.exe" >"$work/Veltrin.ico"
sizes=$(icotool -l "$work/Veltrin.ico" | sed -nE 's/.*--width=([0-9]+) --height=\1 .*/\1/p' | sort -n | tr '\n' ' ')
if [ "$sizes" = "16 24 32 48 256 " ]; then pass "Veltrin.exe: its icon in 16, 24, 32, 48 and 256 pixels"; else failure "Veltrin.exe: its icon's sizes are $sizes"; fi

# ---- veltrin-data.exe, from the zip's folder.
data() { (cd "$work" && wine "$stage/veltrin-data.exe" "$@"); }
golden=$root/tests/data/builtin_pair.txt
check_golden() { # what file
  if cmp -s "$2" "$golden"; then pass "$1"; else failure "$1"; cmp "$2" "$golden"; fi
}
data >"$work/builtin.txt" 2>"$work/err.txt"
check_golden "veltrin-data.exe: the built-in pair is the golden text, CR LF and all" "$work/builtin.txt"
# The built-in glyphs' own bitmaps, as pictures: the same text.
data "$(winpath "$root/res/glyph_left.bmp")" "$(winpath "$root/res/glyph_right.bmp")" >"$work/pair.txt"
check_golden "veltrin-data.exe: the built-in glyphs' BMP files as a picture pair" "$work/pair.txt"
# A font sheet of the pair written as PNG, read back as a sheet.
data unpack "$(winpath "$golden")" --sheet sheet.png --columns 2 \
  && data sheet sheet.png -o sheet.txt
check_golden "veltrin-data.exe: unpack to a PNG sheet and the sheet back to the text" "$work/sheet.txt"
# -o NUL writes into the device, and no file of that name appears.
if data -o NUL && [ ! -e "$work/NUL" ] && [ ! -e "$work/nul" ]; then
  pass "veltrin-data.exe -o NUL"
else
  failure "veltrin-data.exe -o NUL"
fi
if ! data nul.png con.bmp 2>"$work/err.txt" && grep -q 'nul.png: not a regular file' "$work/err.txt"; then
  pass "veltrin-data.exe refuses a device name as a picture"
else
  failure "veltrin-data.exe refuses a device name as a picture"
  cat "$work/err.txt"
fi
# A TrueType font by file and by family: the text the Linux build makes
# (by fontconfig) from the same file, byte for byte.
# The Linux build's veltrin-data is built (the default preset) when it is
# missing; without it the comparison fails rather than checking less.
ttf=/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf
linux_data=$root/build/bin/veltrin-data
if [ ! -x "$linux_data" ]; then
  echo "windows-test: building the Linux veltrin-data to compare with"
  { cmake --preset default && cmake --build --preset default --target veltrin-data -j"$(nproc)"; } \
    >"$work/linux-build.log" 2>&1 || tail -n 20 "$work/linux-build.log"
fi
if [ -x "$linux_data" ]; then
  "$linux_data" font "$ttf" -o "$work/font-linux.txt" 2>/dev/null
  data font "$(winpath "$ttf")" -o font-file.txt 2>/dev/null
  if cmp -s "$work/font-file.txt" "$work/font-linux.txt"; then pass "veltrin-data.exe font FILE.ttf equals the Linux build's text"; else failure "veltrin-data.exe font FILE.ttf"; fi
  data font "DejaVu Sans Mono" -o font-family.txt 2>"$work/err.txt"
  if cmp -s "$work/font-family.txt" "$work/font-linux.txt" && grep -qi 'windows\\Fonts\\DejaVuSansMono.ttf' "$work/err.txt"; then
    pass "veltrin-data.exe font \"DejaVu Sans Mono\" found in the Windows font folder"
  else
    failure "veltrin-data.exe font \"DejaVu Sans Mono\""
    cat "$work/err.txt"
  fi
else
  failure "veltrin-data.exe font: no Linux build of veltrin-data to compare with ($linux_data)"
fi

# ---- The installer: a silent install (/S) for the current user with
# veltrin-data on the PATH, then for every user without it; each checked for
# its files, Start menu entries, Apps and Features entry, "Open with"
# entries (none for .txt, no default changed) and PATH, then uninstalled
# silently and checked for nothing left.
setup=$build/veltrin-$version-windows-x64-setup.exe
reg_has() { # key [value-name] [text]: the key (value) exists (and holds text)
  local out
  if [ -n "${2:-}" ]; then out=$(wine reg query "$1" /v "$2" 2>/dev/null) || return 1
  else out=$(wine reg query "$1" 2>/dev/null) || return 1; fi
  [ -z "${3:-}" ] || grep -qF -- "$3" <<<"$out"
}
check_install() { # scope(current|all) options...
  local scope=$1 root dir unixdir menu problems= f
  shift
  if [ "$scope" = all ]; then
    root=HKLM dir='C:\Program Files\Veltrin' menu=$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs
  else
    root=HKCU dir="$(wine cmd /c echo %LOCALAPPDATA% | tr -d '\r')\\Programs\\Veltrin"
    menu=$(wine winepath -u "$(wine cmd /c echo %APPDATA% | tr -d '\r')" 2>/dev/null)/Microsoft/Windows/Start\ Menu/Programs
  fi
  unixdir=$(wine winepath -u "$dir" 2>/dev/null)
  unixdir=${unixdir%/}
  if ! (cd "$work" && timeout 120 wine "$setup" /S "$@"); then
    failure "installer /S $* (for $scope): exit status"
    return
  fi
  while IFS= read -r f; do
    [ -f "$unixdir/${f#"$stage"/}" ] || problems+=" [missing ${f#"$stage"/}]"
  done < <(find "$stage" -type f)
  [ -f "$unixdir/Uninstall Veltrin.exe" ] || problems+=" [no uninstaller]"
  [ -f "$menu/Veltrin.lnk" ] && [ -f "$menu/Veltrin Font Window.lnk" ] || problems+=" [Start menu entries]"
  local uninstall="$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Veltrin"
  reg_has "$uninstall" DisplayName Veltrin && reg_has "$uninstall" DisplayVersion "$version" &&
    reg_has "$uninstall" UninstallString "$dir\\Uninstall Veltrin.exe" &&
    reg_has "$uninstall" Publisher "Veltrin authors" || problems+=" [Apps and Features entry]"
  for ext in $windows_picture_types; do
    reg_has "$root\\Software\\Classes\\.$ext\\OpenWithProgids" Veltrin.Picture || problems+=" [.$ext]"
  done
  for ext in $windows_font_types; do
    reg_has "$root\\Software\\Classes\\.$ext\\OpenWithProgids" Veltrin.Font || problems+=" [.$ext]"
  done
  reg_has "$root\\Software\\Classes\\Veltrin.Font\\shell\\open\\command" "" '--font "%1"' || problems+=" [font command]"
  wine reg query "$root\\Software\\Classes\\.txt" 2>/dev/null | grep -qi veltrin && problems+=" [.txt taken]"
  wine reg query "$root\\Software\\Classes\\.png" /ve 2>/dev/null | grep -qi veltrin && problems+=" [.png default changed]"
  local path_out
  path_out=$( (cd "$work" && env -u WINEPATH wine cmd /c "veltrin-data --version") 2>/dev/null | tr -d '\r' | head -n1)
  if [[ " $* " == *" /AddToPath "* ]]; then
    [ "$path_out" = "veltrin-data $version" ] || problems+=" [veltrin-data not on the PATH: $path_out]"
  else
    [ -z "$path_out" ] || problems+=" [veltrin-data on the PATH unasked]"
  fi
  if [ -z "$problems" ]; then pass "installer /S $* installs for $scope"; else failure "installer /S $* (for $scope):$problems"; fi

  problems=
  if [ ! -f "$unixdir/Uninstall Veltrin.exe" ]; then
    failure "uninstaller /S (for $scope): not installed"
    return
  fi
  (cd "$work" && wine "$unixdir/Uninstall Veltrin.exe" /S)
  # The uninstaller runs from a copy of itself and returns at once.
  for _ in $(seq 1 120); do [ -e "$unixdir" ] || break; sleep 0.5; done
  [ -e "$unixdir" ] && problems+=" [folder left: $(cd "$unixdir" && find . | head -n 5 | tr '\n' ' ')]"
  [ -e "$menu/Veltrin.lnk" ] || [ -e "$menu/Veltrin Font Window.lnk" ] && problems+=" [Start menu entries left]"
  reg_has "$uninstall" && problems+=" [Apps and Features entry left]"
  for ext in $windows_picture_types $windows_font_types; do
    wine reg query "$root\\Software\\Classes\\.$ext\\OpenWithProgids" 2>/dev/null | grep -q Veltrin && problems+=" [.$ext left]"
  done
  reg_has "$root\\Software\\Classes\\Applications\\Veltrin.exe" && problems+=" [Applications\\Veltrin.exe left]"
  reg_has "$root\\Software\\Veltrin" && problems+=" [Software\\Veltrin left]"
  path_out=$( (cd "$work" && env -u WINEPATH wine cmd /c "veltrin-data --version") 2>/dev/null | tr -d '\r' | head -n1)
  [ -z "$path_out" ] || problems+=" [veltrin-data still on the PATH]"
  if [ -z "$problems" ]; then pass "uninstaller /S removes the install for $scope"; else failure "uninstaller /S (for $scope):$problems"; fi
}
if [ -f "$setup" ]; then
  check_install current /AddToPath
  check_install all /AllUsers
else
  failure "the installer $setup was not made"
fi

# ---- Veltrin.exe end to end, on this display, as a user runs it: the zip
# unpacked into a folder whose path holds spaces and non-ASCII letters, the
# DLLs found beside the program only (no WINEPATH).
export LC_ALL=C.UTF-8
user_dir="$work/Programme für Tests/Veltrin Ünïcode 1.0"
mkdir -p "$user_dir"
python3 -m zipfile -e "$build/$package.zip" "$user_dir"
# The zip keeps no Unix modes; Wine needs none, the e2e library's check does.
chmod +x "$user_dir/$package"/*.exe 2>/dev/null
if [ -f "$user_dir/$package/Veltrin.exe" ]; then
  if env -u WINEPATH bash tests/e2e/windows_e2e.sh --bin "$user_dir/$package/Veltrin.exe" --work "$work"; then
    pass "Veltrin.exe end to end, from \"$(basename "$(dirname "$user_dir")")/$(basename "$user_dir")\""
  else
    failure "Veltrin.exe end to end, from a folder with spaces and non-ASCII letters"
  fi
else
  failure "the zip does not unpack Veltrin.exe into $user_dir"
fi

# ---- The same inside Wine's virtual desktop, where Wine draws the frames
# and the system menu itself: Veltrin.exe and the window lister are given a
# desktop of their own (as `wine explorer /desktop=veltrin-e2e,1024x768`
# does for one program).
windowlist=$work/windowlist.exe
if x86_64-w64-mingw32-gcc-posix -municode -O2 -o "$windowlist" tests/e2e/windowlist.c; then
  for app in Veltrin.exe windowlist.exe; do
    wine reg add "HKCU\\Software\\Wine\\AppDefaults\\$app\\Explorer" /v Desktop /d veltrin-e2e /f >/dev/null 2>&1
  done
  wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v veltrin-e2e /d 1024x768 /f >/dev/null 2>&1
  if env -u WINEPATH bash tests/e2e/windows_e2e.sh --bin "$user_dir/$package/Veltrin.exe" --work "$work" \
      --desktop "$windowlist"; then
    pass "Veltrin.exe end to end, inside Wine's virtual desktop"
  else
    failure "Veltrin.exe end to end, inside Wine's virtual desktop"
  fi
  for app in Veltrin.exe windowlist.exe; do
    wine reg delete "HKCU\\Software\\Wine\\AppDefaults\\$app" /f >/dev/null 2>&1
  done
else
  failure "the window lister (tests/e2e/windowlist.c) does not build"
fi

echo "windows stage: $(($(date +%s) - start)) s"
echo "windows: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
