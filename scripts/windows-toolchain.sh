#!/usr/bin/env bash
# Builds the libraries a Windows x86-64 build of Veltrin links against
# (zlib, libpng, libjpeg-turbo, libtiff, FreeType, giflib, libwebp, then Qt
# 6.4.2's qtbase and qtimageformats) from Debian 12's own source packages,
# with the mingw-w64 cross compilers, into a cache folder.
#
# Usage: windows-toolchain.sh [-jN]
#   VELTRIN_WINDOWS_CACHE  the cache folder (default
#                          ${XDG_CACHE_HOME:-~/.cache}/veltrin-windows);
#                          the libraries go into its prefix/ folder
#   JOBS                   parallel jobs (default: every core)
#
# A finished prefix holds the SHA-256 of this script and of the CMake
# toolchain file it builds with; while they match, the script does nothing.
# The sources come through apt-get source with a deb-src list of the
# script's own (the machine's apt configuration is not touched); the host
# Qt (moc, rcc, uic) is Debian's qt6-base-dev.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
toolchain=$root/cmake/mingw-w64-x86_64.cmake
cache=${VELTRIN_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/veltrin-windows}
prefix=$cache/prefix
jobs=${JOBS:-$(nproc)}
for arg in "$@"; do
  case $arg in
    -j*) jobs=${arg#-j} ;;
    -h|--help) sed -n '2,17p' "$0"; exit 0 ;;
    *) echo "windows-toolchain.sh: unknown argument: $arg" >&2; exit 2 ;;
  esac
done

stamp=$(cat "$0" "$toolchain" | sha256sum | cut -d' ' -f1)
if [ -f "$prefix/.veltrin-toolchain" ] && [ "$(cat "$prefix/.veltrin-toolchain")" = "$stamp" ]; then
  echo "windows-toolchain: $prefix is up to date"
  exit 0
fi

bash "$root/scripts/install-deps.sh" windows

start=$(date +%s)
work=$cache/work
rm -rf "$work" "$prefix"
mkdir -p "$work/apt/lists/partial" "$work/apt/sources.list.d" "$work/src" "$prefix"
# Debian 12's sources, by a list of our own.
cat >"$work/apt/sources.list.d/debian-src.sources" <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
: >"$work/apt/sources.list"
apt_opts=(
  -o Dir::Etc::sourcelist="$work/apt/sources.list"
  -o Dir::Etc::sourceparts="$work/apt/sources.list.d"
  -o Dir::State::Lists="$work/apt/lists"
  -o APT::Sandbox::User=root
)
apt-get "${apt_opts[@]}" update
(cd "$work/src" && apt-get "${apt_opts[@]}" source \
  zlib libpng1.6 libjpeg-turbo tiff freetype giflib libwebp qt6-base qt6-imageformats)

src() { # the unpacked folder of a source package
  local d
  d=$(find "$work/src" -maxdepth 1 -type d -name "$1-[0-9]*" | head -n 1)
  [ -n "$d" ] || { echo "windows-toolchain: no source of $1" >&2; exit 1; }
  echo "$d"
}

export VELTRIN_WINDOWS_PREFIX=$prefix
cross=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=ON)
cmake_build() { # name source-dir cmake-options...
  local name=$1 dir=$2
  shift 2
  echo "== $name"
  {
    cmake -S "$dir" -B "$work/build-$name" "${cross[@]}" "$@" &&
      cmake --build "$work/build-$name" -j"$jobs" &&
      cmake --install "$work/build-$name"
  } >"$work/$name.log" 2>&1 || { tail -n 40 "$work/$name.log" >&2; exit 1; }
}

# zlib: Debian's source lacks the DLL's version resource, which MinGW's
# build compiles in; a minimal one stands in.
z=$(src zlib)
mkdir -p "$z/win32"
[ -f "$z/win32/zlib1.rc" ] || cat >"$z/win32/zlib1.rc" <<'EOF'
#include <winver.h>
#include "../zlib.h"
VS_VERSION_INFO VERSIONINFO
  FILEVERSION ZLIB_VER_MAJOR,ZLIB_VER_MINOR,ZLIB_VER_REVISION,0
  PRODUCTVERSION ZLIB_VER_MAJOR,ZLIB_VER_MINOR,ZLIB_VER_REVISION,0
BEGIN
  BLOCK "StringFileInfo"
  BEGIN
    BLOCK "040904E4"
    BEGIN
      VALUE "FileDescription", "zlib data compression library\0"
      VALUE "FileVersion", ZLIB_VERSION "\0"
      VALUE "OriginalFilename", "zlib1.dll\0"
    END
  END
  BLOCK "VarFileInfo"
  BEGIN
    VALUE "Translation", 0x0409, 1252
  END
END
EOF
cmake_build zlib "$z"
rm -f "$prefix/lib/libzlibstatic.a"

cmake_build libpng "$(src libpng1.6)" -DPNG_STATIC=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -Dld-version-script=OFF
cmake_build libjpeg-turbo "$(src libjpeg-turbo)" -DENABLE_STATIC=OFF -DWITH_TURBOJPEG=OFF \
  -DCMAKE_ASM_NASM_COMPILER=nasm
cmake_build tiff "$(src tiff)" -Dtiff-tools=OFF -Dtiff-tests=OFF -Dtiff-contrib=OFF -Dtiff-docs=OFF \
  -Dcxx=OFF -Dzlib=ON -Djpeg=ON -Dold-jpeg=ON -Dlzma=OFF -Dzstd=OFF -Dwebp=OFF -Djbig=OFF \
  -Dlerc=OFF -Dlibdeflate=OFF -Dpixarlog=ON -Dld-version-script=OFF -Dsphinx=OFF
cmake_build freetype "$(src freetype)" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
# libwebp without its threads: its CMake package would otherwise carry
# Threads::Threads, which Qt's module build cannot promote to global scope.
cmake_build libwebp "$(src libwebp)" -DWEBP_USE_THREAD=OFF -DWEBP_BUILD_ANIM_UTILS=OFF -DWEBP_BUILD_CWEBP=OFF \
  -DWEBP_BUILD_DWEBP=OFF -DWEBP_BUILD_GIF2WEBP=OFF -DWEBP_BUILD_IMG2WEBP=OFF \
  -DWEBP_BUILD_VWEBP=OFF -DWEBP_BUILD_WEBPINFO=OFF -DWEBP_BUILD_WEBPMUX=OFF \
  -DWEBP_BUILD_EXTRAS=OFF -DWEBP_BUILD_LIBWEBPMUX=ON

# giflib has only a Unix Makefile: its library is compiled here directly.
echo "== giflib"
g=$(src giflib)
(
  cd "$g"
  objs=()
  for c in dgif_lib egif_lib gifalloc gif_err gif_font gif_hash openbsd-reallocarray quantize; do
    x86_64-w64-mingw32-gcc-posix -O2 -c "$c.c" -o "$work/giflib-$c.o"
    objs+=("$work/giflib-$c.o")
  done
  x86_64-w64-mingw32-gcc-posix -shared -o "$prefix/bin/libgif-7.dll" "${objs[@]}" \
    -Wl,--out-implib,"$prefix/lib/libgif.dll.a"
  install -m 644 gif_lib.h "$prefix/include/"
) >"$work/giflib.log" 2>&1 || { tail -n 40 "$work/giflib.log" >&2; exit 1; }

# qtbase: Debian's Qt is the host Qt. Its tarball lacks src/3rdparty/wintab
# (hence no tablet events, which the program does not use); without
# Direct2D, qwindows.dll links only without DirectWrite 3 as well.
echo "== qtbase"
mkdir -p "$work/build-qtbase"
(
  cd "$work/build-qtbase"
  export QT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  "$(src qt6-base)/configure" -prefix "$prefix" -qt-host-path /usr \
    -xplatform win32-g++ -release -shared -nomake examples -nomake tests \
    -no-opengl -no-dbus -no-icu -no-feature-vulkan \
    -no-feature-network -no-feature-sql -no-feature-xml -no-feature-concurrent \
    -no-feature-printsupport -no-feature-tabletevent \
    -no-feature-direct2d -no-feature-directwrite3 \
    -qt-zlib -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz -qt-pcre \
    -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  cmake --build . -j"$jobs"
  cmake --install .
) >"$work/qtbase.log" 2>&1 || { tail -n 40 "$work/qtbase.log" >&2; exit 1; }

# qtimageformats: TIFF and WebP through the libraries above (the program
# watches libtiff's warnings, so it and the plugin must share one libtiff).
echo "== qtimageformats"
(
  "$prefix/bin/qt-cmake" -S "$(src qt6-imageformats)" -B "$work/build-qtimageformats" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release -DFEATURE_system_tiff=ON -DFEATURE_system_webp=ON \
    -DFEATURE_jasper=OFF -DFEATURE_mng=OFF -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  cmake --build "$work/build-qtimageformats" -j"$jobs"
  cmake --install "$work/build-qtimageformats"
) >"$work/qtimageformats.log" 2>&1 || { tail -n 40 "$work/qtimageformats.log" >&2; exit 1; }

echo "$stamp" >"$prefix/.veltrin-toolchain"
rm -rf "$work"
echo "windows-toolchain: $prefix built in $(($(date +%s) - start)) s ($jobs jobs), $(du -sh "$prefix" | cut -f1)"
