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
