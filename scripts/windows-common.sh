# What scripts/windows.sh and scripts/windows-test.sh share, sourced by
# both: the source tree (root, also made the current folder), the
# toolchain's cache (VELTRIN_WINDOWS_CACHE, exported; see
# windows-toolchain.sh) and its prefix, the Windows build folder, the
# version, and the zip's folder (package, and stage inside build).
#
#     source "$(dirname "$0")/windows-common.sh"

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
cache=${VELTRIN_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/veltrin-windows}
export VELTRIN_WINDOWS_CACHE=$cache
prefix=$cache/prefix
build=$root/build-windows
version=$(sed -nE 's/^project\(Veltrin VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)
package=veltrin-$version-windows-x64
stage=$build/$package
# The types the installer offers Veltrin for in "Open with": the picture
# types of glyph/PictureTypes.cpp and the font files of the font window's
# import (fontwindow/ImportFontDialog.cpp); not .txt.
windows_picture_types="bmp dib rle jpg jpeg jpe jfif png gif tif tiff webp pbm pgm ppm pnm"
windows_font_types="ttf otf ttc otc bdf pcf psf psfu"
