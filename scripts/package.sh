#!/usr/bin/env bash
# Builds the Debian package build-package/veltrin_<version>_<arch>.deb with
# CPack (a release build of the two programs; its dependencies are computed
# from the binaries by dpkg-shlibdeps). Installs what is missing first.
#
# Usage: package.sh [--check]
#
# --check then checks the package as CI does, on this machine (root, or
# sudo): the staged install tree (cmake --install into a scratch prefix)
# holds every file; the package's computed dependencies are shown; the
# package is installed with apt-get, its files listed (dpkg -L), its
# veltrin-data run from /usr/bin (the built-in pair's text equals
# tests/data/builtin_pair.txt) and its Veltrin started (a bad command line
# ends it with status 2 once Qt is up; under Xvfb, when the end-to-end tools
# are there, it loads two pictures named on its command line and their
# data text reaches the clipboard); the installed desktop entry passes
# desktop-file-validate, the metainfo appstreamcli validate --no-net, and
# man finds both man pages, and lintian (-I -E --pedantic) reports no error
# or warning, nor missing hardening. A package that was not installed before
# is removed again at the end. Exits non-zero when any check fails.
#
# The programs are built with the hardening flags of Debian's own package
# builds (dpkg-buildflags with hardening=+all: -D_FORTIFY_SOURCE=2,
# -fstack-protector-strong, -Wl,-z,relro,-z,now and more).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

check=0
case "${1:-}" in
--check) check=1 ;;
"") ;;
*) echo "usage: $0 [--check]" >&2; exit 2 ;;
esac

bash scripts/install-deps.sh package

build=build-package
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVELTRIN_BUILD_TESTS=OFF -DVELTRIN_BUILD_BENCH=OFF \
  -DVELTRIN_BUILD_FUZZ=OFF -DVELTRIN_SANITIZE=OFF \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" -DCMAKE_SHARED_LINKER_FLAGS="$ldflags"
cmake --build "$build" -j"$(nproc)"
rm -f "$build"/veltrin_*.deb
(cd "$build" && cpack -G DEB)
deb=$(ls "$build"/veltrin_*.deb)
echo "== package: $deb"
dpkg-deb --info "$deb"

[ "$check" = 1 ] || exit 0

failures=0
problem() {
  echo "PACKAGE CHECK FAILED: $*" >&2
  failures=$((failures + 1))
}

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  sudo=(sudo)
fi

# The files every install holds, relative to its prefix.
expected=(
  bin/Veltrin
  bin/veltrin-data
  share/applications/veltrin.desktop
  share/metainfo/org.example.veltrin.metainfo.xml
  share/icons/hicolor/16x16/apps/veltrin.png
  share/icons/hicolor/32x32/apps/veltrin.png
  share/icons/hicolor/48x48/apps/veltrin.png
  share/icons/hicolor/scalable/apps/veltrin.svg
  share/man/man1/Veltrin.1.gz
  share/man/man1/veltrin-data.1.gz
  share/doc/veltrin/copyright
  share/doc/veltrin/changelog.gz
  share/bash-completion/completions/veltrin-data
  share/bash-completion/completions/Veltrin
  share/zsh/vendor-completions/_veltrin-data
  share/zsh/vendor-completions/_Veltrin
  share/fish/vendor_completions.d/veltrin-data.fish
  share/fish/vendor_completions.d/Veltrin.fish
  share/veltrin/templates/c-rows.txt
  share/veltrin/templates/asm-words.txt
  share/veltrin/templates/csv.txt
  share/veltrin/templates/hex-list.txt
)

echo "== staged install tree"
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cmake --install "$build" --prefix "$stage/usr" >/dev/null
(cd "$stage" && find . -type f | sort)
for f in "${expected[@]}"; do
  [ -f "$stage/usr/$f" ] || problem "the staged install tree lacks $f"
done
for f in bin/Veltrin bin/veltrin-data; do
  if [ -f "$stage/usr/$f" ]; then
    [ -x "$stage/usr/$f" ] || problem "$f is not executable"
    file -b "$stage/usr/$f" | grep -q '^ELF' || problem "$f is not an ELF program"
  fi
done
for size in 16 32 48; do
  f=$stage/usr/share/icons/hicolor/${size}x${size}/apps/veltrin.png
  if [ -f "$f" ] && ! file -b "$f" | grep -q "PNG image data, $size x $size"; then
    problem "$f is not a $size x $size PNG"
  fi
done
for page in Veltrin veltrin-data; do
  f=$stage/usr/share/man/man1/$page.1.gz
  if [ -f "$f" ] && ! man -l "$f" >/dev/null; then
    problem "man cannot format the staged $page.1"
  fi
done

echo "== lintian -I -E --pedantic"
# Every error and warning fails, and so do the hardening notes (info tags),
# since the package is built with Debian's hardening flags.
if lintian -I -E --pedantic --no-cfg "$deb" >"$stage/lintian.txt" 2>&1; then :; fi
cat "$stage/lintian.txt"
if grep -E '^[EW]: ' "$stage/lintian.txt" >/dev/null; then
  problem "lintian reports errors or warnings"
fi
if grep -E '^[A-Z]: [^ ]+: hardening-' "$stage/lintian.txt" >/dev/null; then
  problem "lintian finds the programs built without hardening"
fi
# Placeholders in the package's bytes, and in the programs' UTF-16 strings
# (Qt's string literals are UTF-16, which a byte search does not see).
unpacked=$stage/unpacked
mkdir -p "$unpacked"
dpkg-deb -x "$deb" "$unpacked"
if grep -Eq 'example\.(org|com|net)' <(dpkg-deb -I "$deb") <(dpkg-deb --fsys-tarfile "$deb" | tar -xO 2>/dev/null) ||
  find "$unpacked" -type f -exec strings -el {} + | grep -Eq 'example\.(org|com|net)'; then
  problem "the package still holds an example.org placeholder"
fi

echo "== computed dependencies"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
grep -q 'libqt6gui6' <<<"$depends" || problem "the package's dependencies do not name Qt (libqt6gui6)"
grep -q 'libc6' <<<"$depends" || problem "the package's dependencies do not name libc6"
# libtiff, giflib, libwebp and libwebpdemux are opened when first needed, so no binary
# names them: the package must.
for lib in libtiff libgif libwebp libwebpdemux; do
  grep -q "$lib" <<<"$depends" || problem "the package's dependencies do not name $lib, which the programs open on demand"
done

echo "== install"
was_installed=0
if dpkg-query -W -f='${Status}' veltrin 2>/dev/null | grep -q 'install ok installed'; then
  was_installed=1
fi
export DEBIAN_FRONTEND=noninteractive
(cd "$build" && "${sudo[@]}" apt-get install -y ./veltrin_*.deb) || problem "apt-get install failed"

echo "== dpkg -L veltrin"
dpkg -L veltrin || problem "dpkg -L veltrin failed"
for f in "${expected[@]}"; do
  dpkg -L veltrin 2>/dev/null | grep -qx "/usr/$f" || problem "the package does not list /usr/$f"
done

echo "== /usr/bin/veltrin-data"
if /usr/bin/veltrin-data >"$stage/pair.txt"; then
  if cmp "$stage/pair.txt" "$root/tests/data/builtin_pair.txt"; then
    echo "the built-in pair's text equals tests/data/builtin_pair.txt"
  else
    problem "/usr/bin/veltrin-data does not print the built-in pair's text"
  fi
else
  problem "/usr/bin/veltrin-data failed"
fi
/usr/bin/veltrin-data --version || problem "/usr/bin/veltrin-data --version failed"

echo "== /usr/bin/Veltrin"
/usr/bin/Veltrin --version || problem "/usr/bin/Veltrin --version failed"
set +e
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$stage" \
  timeout 20 /usr/bin/Veltrin --no-such-option 2>"$stage/veltrin.err"
status=$?
set -e
cat "$stage/veltrin.err"
[ "$status" -eq 2 ] || problem "/usr/bin/Veltrin with a bad option ended with status $status, not 2"

echo "== /usr/bin/Veltrin under Xvfb, started with two pictures as the menu entry's Exec does"
set +e
bash tests/e2e/commandline_e2e.sh --bin /usr/bin/Veltrin
status=$?
set -e
case $status in
0) ;;
77) echo "skipped: Xvfb, xdotool or xclip is missing (scripts/install-deps.sh test installs them)" ;;
*) problem "the installed Veltrin failed the end-to-end run (tests/e2e/commandline_e2e.sh)" ;;
esac

echo "== desktop-file-validate /usr/share/applications/veltrin.desktop"
if desktop-file-validate /usr/share/applications/veltrin.desktop; then
  echo "passed"
else
  problem "desktop-file-validate found errors"
fi

echo "== appstreamcli validate --no-net /usr/share/metainfo/org.example.veltrin.metainfo.xml"
appstreamcli validate --no-net /usr/share/metainfo/org.example.veltrin.metainfo.xml ||
  problem "appstreamcli validate found problems"

echo "== man -w"
for page in Veltrin veltrin-data; do
  if ! man -w "$page"; then
    # Slim container images tell dpkg to leave man pages out.
    if grep -qsF 'path-exclude=/usr/share/man' /etc/dpkg/dpkg.cfg.d/*; then
      echo "skipped: this system's dpkg configuration leaves out /usr/share/man"
    else
      problem "man does not find $page"
    fi
  fi
done

if [ "$was_installed" = 0 ]; then
  echo "== remove"
  "${sudo[@]}" apt-get remove -y veltrin >/dev/null || problem "apt-get remove veltrin failed"
fi

if [ "$failures" -ne 0 ]; then
  echo "package check: $failures problems" >&2
  exit 1
fi
echo "package check: passed"
