#!/usr/bin/env bash
# Cross-builds Veltrin.exe, veltrin-data.exe and the tests for Windows x86-64
# (build-windows/) and packs veltrin-VERSION-windows-x64.zip: the two
# programs, every DLL they and their Qt plugins import (found with objdump,
# transitively; Windows' own DLLs are left out), the Qt plugins they need,
# Veltrin's LICENSE, the licence text of every bundled library in licenses/
# (scripts/windows-licences.sh; the build fails when a DLL has none), and
# a short read-me; then veltrin-VERSION-windows-x64-setup.exe, the installer
# of the same folder (scripts/windows-installer.nsi, Debian's makensis).
#
# Usage: windows.sh [--no-tests] [--no-zip]
#   VELTRIN_WINDOWS_CACHE  the toolchain's cache (see windows-toolchain.sh),
#                          built first when it is missing or out of date
#   JOBS                   parallel jobs (default: every core)
set -euo pipefail

source "$(dirname "$0")/windows-common.sh"
source "$root/scripts/windows-licences.sh"
jobs=${JOBS:-$(nproc)}
tests=ON
zip=1
for arg in "$@"; do
  case $arg in
    --no-tests) tests=OFF ;;
    --no-zip) zip=0 ;;
    -h|--help) sed -n '2,16p' "$0"; exit 0 ;;
    *) echo "windows.sh: unknown argument: $arg" >&2; exit 2 ;;
  esac
done

if ! command -v zip >/dev/null || ! command -v makensis >/dev/null; then
  sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends zip nsis
fi
JOBS=$jobs bash scripts/windows-toolchain.sh

export VELTRIN_WINDOWS_PREFIX=$prefix
# pkg-config, where a find module asks it, answers for the Windows side.
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig:$prefix/share/pkgconfig
unset PKG_CONFIG_PATH
cmake -S . -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$prefix" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DVELTRIN_BUILD_TESTS=$tests -DVELTRIN_BUILD_BENCH=OFF
cmake --build "$build" -j"$jobs"

[ "$zip" = 1 ] || exit 0

rm -rf "$stage" "$build/$package.zip"
mkdir -p "$stage"
cp "$build/bin/Veltrin.exe" "$build/bin/veltrin-data.exe" "$stage/"

# Qt's plugins: the Windows platform and its style, and the image readers
# for the picture types Veltrin reads through Qt (GIF, TIFF, WebP; BMP and
# the PBM family are built into QtGui).
for p in platforms/qwindows styles/qwindowsvistastyle \
         imageformats/qgif imageformats/qtiff imageformats/qwebp; do
  mkdir -p "$stage/$(dirname "$p")"
  cp "$prefix/plugins/$p.dll" "$stage/$p.dll"
done

# Every DLL imported by what is in the folder, found in the toolchain's
# prefix or the compiler's runtime; what is found nowhere is Windows' own.
search=("$prefix/bin" /usr/lib/gcc/x86_64-w64-mingw32/*-posix /usr/x86_64-w64-mingw32/lib)
declare -A seen=()
queue=()
while IFS= read -r f; do queue+=("$f"); done < <(find "$stage" -name '*.exe' -o -name '*.dll')
while [ ${#queue[@]} -gt 0 ]; do
  f=${queue[0]}
  queue=("${queue[@]:1}")
  while IFS= read -r dll; do
    key=${dll,,}
    [ -n "${seen[$key]:-}" ] && continue
    seen[$key]=1
    for dir in "${search[@]}"; do
      if [ -f "$dir/$dll" ]; then
        cp "$dir/$dll" "$stage/"
        queue+=("$stage/$dll")
        break
      fi
    done
  done < <(x86_64-w64-mingw32-objdump -p "$f" | sed -n 's/^\s*DLL Name: //p')
done
x86_64-w64-mingw32-strip --strip-unneeded "$stage"/*.exe "$stage"/*.dll "$stage"/*/*.dll

sed 's/\r*$/\r/' LICENSE >"$stage/LICENSE.txt"
write_licences "$stage"
check_licences "$stage" || { echo "windows.sh: a bundled DLL has no licence text" >&2; exit 1; }
# The example templates of veltrin-data --format, with CR LF line ends.
mkdir -p "$stage/templates"
for t in res/templates/*.txt; do
  sed 's/$/\r/' "$t" >"$stage/templates/$(basename "$t")"
done
sed 's/$/\r/' >"$stage/README.txt" <<EOF
Veltrin $version for Windows (64-bit)

Veltrin.exe       the glyph pair editor: load or draw two 16 x 32 glyphs,
                  Generate Character Data, Copy Data to Clipboard.
veltrin-data.exe  the command-line companion: the same data text from
                  pictures, font sheets and installed fonts, and back
                  (veltrin-data --help).
templates\        example templates for veltrin-data --format FILE.

Unpack the folder anywhere and start Veltrin.exe; nothing is installed and
no settings are stored. The DLLs and the platforms, styles and imageformats
folders are the Qt 6.4.2 and picture libraries the programs need; keep them
beside the programs.

LICENSE.txt is Veltrin's licence (MIT). The licenses folder holds the
licence of every library bundled here: Qt (LGPL-3, with where its source
is), zlib, libpng, libjpeg-turbo, libtiff, FreeType, giflib, libwebp and
the MinGW runtime (GCC's runtime with its exception, winpthreads).
EOF
(cd "$build" && zip -qr9 "$package.zip" "$package")
echo "windows.sh: $build/$package.zip ($(du -h "$build/$package.zip" | cut -f1), $(find "$stage" -type f | wc -l) files)"

# The installer (scripts/windows-installer.nsi, Debian's makensis): the same
# folder, licences and all. Its file lists are made from the folder, so the
# uninstaller removes exactly what was installed.
nsis=$build/nsis
rm -rf "$nsis"
mkdir -p "$nsis"
: >"$nsis/files.nsh"
: >"$nsis/unfiles.nsh"
winrel() { # a path below the folder, with Windows' separators
  local rel=${1#"$stage"}
  rel=${rel#/}
  printf '%s' "${rel//\//\\}"
}
while IFS= read -r dir; do
  rel=$(winrel "$dir")
  printf 'SetOutPath "$INSTDIR%s"\n' "${rel:+\\$rel}" >>"$nsis/files.nsh"
  while IFS= read -r f; do
    printf 'File "%s"\n' "$f" >>"$nsis/files.nsh"
    printf 'Delete "$INSTDIR\\%s"\n' "$(winrel "$f")" >>"$nsis/unfiles.nsh"
  done < <(find "$dir" -maxdepth 1 -type f | sort)
done < <(find "$stage" -type d | sort)
while IFS= read -r dir; do
  printf 'RMDir "$INSTDIR\\%s"\n' "$(winrel "$dir")" >>"$nsis/unfiles.nsh"
done < <(find "$stage" -mindepth 1 -type d | sort -r)
# "Open with" for the picture types (glyph/PictureTypes.cpp) and the font
# files (fontwindow/ImportFontDialog.cpp) Veltrin reads; none for .txt,
# which belongs to the user's editor.
: >"$nsis/openwith.nsh"
: >"$nsis/unopenwith.nsh"
for ext in $windows_picture_types; do
  echo "!insertmacro OpenWith $ext Veltrin.Picture" >>"$nsis/openwith.nsh"
  echo "!insertmacro UnOpenWith $ext Veltrin.Picture" >>"$nsis/unopenwith.nsh"
done
for ext in $windows_font_types; do
  echo "!insertmacro OpenWith $ext Veltrin.Font" >>"$nsis/openwith.nsh"
  echo "!insertmacro UnOpenWith $ext Veltrin.Font" >>"$nsis/unopenwith.nsh"
done
setup=$build/veltrin-$version-windows-x64-setup.exe
year=$(sed -nE 's/^set\(VELTRIN_RELEASE_DATE ([0-9]{4})-.*/\1/p' CMakeLists.txt)
makensis -V2 -DVERSION="$version" -DYEAR="$year" -DSTAGE="$stage" -DICON="$root/res/icon/veltrin.ico" \
  -DFILES="$nsis/files.nsh" -DUNFILES="$nsis/unfiles.nsh" \
  -DOPENWITH="$nsis/openwith.nsh" -DUNOPENWITH="$nsis/unopenwith.nsh" \
  -DOUTFILE="$setup" scripts/windows-installer.nsi
echo "windows.sh: $setup ($(du -h "$setup" | cut -f1))"
