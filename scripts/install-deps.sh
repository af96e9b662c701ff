#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running or testing Veltrin
# needs and that this machine lacks.
# Usage: install-deps.sh [run|test|package|bench|windows]
# (package: what building the Debian package and checking it need; test
# includes it, since CI checks the package too. bench: what bench/compare.py
# runs against: Pillow, ImageMagick, GNU time; windows: the cross-build
# of scripts/windows-toolchain.sh and windows.sh and the Wine test stage
# scripts/windows-test.sh)
set -euo pipefail

mode=${1:-test}

packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-image-formats-plugins libgl-dev
  libpng-dev libjpeg62-turbo-dev libtiff-dev libgif-dev libwebp-dev
  libfreetype-dev libfontconfig-dev zlib1g-dev
  libicu-dev  # the Unicode names of characters in the font window
  # lupdate and lrelease (the Qt6LinguistTools CMake package), which make
  # the embedded translations; Qt's own translations, loaded beside them
  qt6-l10n-tools qt6-tools-dev qt6-translations-l10n
  fonts-dejavu-core
)
if [ "$mode" = test ]; then
  packages+=(
    xvfb xdotool xclip x11-utils
    x11-apps  # xclipboard: the clipboard manager of an end-to-end test
    imagemagick  # screenshots of the real window, compared pixel for pixel
    clang libclang-rt-14-dev
    clang-format-14  # the layout check of scripts/test.sh
    libbenchmark-dev
    time
    git binutils  # a real git diff through veltrin-data show; objcopy for the compiled output forms
    # bitmap fonts whose own bitmaps the font import tests compare against
    console-setup-linux xfonts-terminus fonts-terminus-otb
    xfonts-75dpi  # Helvetica 14, whose accents reach above its ascent
    fonts-urw-base35  # a Type 1 font, made into a .pfa and a .pfb by a test
    # the common desktop sans fonts every dialog's text must fit in; outline
    # fonts the fitting tests check besides DejaVu
    fonts-noto-core fonts-liberation2 fonts-cantarell
    # the Wayland end-to-end tests: a headless compositor, its clipboard
    # tools, Qt's wayland platform, and what the tests' input helper is
    # built from (the virtual-pointer protocol's description is in
    # librust-wayland-protocols-dev)
    sway wl-clipboard jq qt6-wayland
    libwayland-dev libwayland-bin libxkbcommon-dev librust-wayland-protocols-dev
    fish zsh  # the shell completions' test runs fish's and checks zsh's
    # a compositor that leaves the title bars to the client, whose buttons
    # an end-to-end test clicks; the screen reader's view of the windows
    weston python3-pyatspi at-spi2-core
  )
fi
if [ "$mode" = test ] || [ "$mode" = package ]; then
  packages+=(
    dpkg-dev file  # CPack's computed dependencies (dpkg-shlibdeps)
    desktop-file-utils appstream man-db lintian  # the package's checks
  )
fi
if [ "$mode" = windows ]; then
  packages+=(
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
    binutils-mingw-w64-x86-64 nasm ninja-build dpkg-dev zip
    qt6-base-dev-tools qt6-base-private-dev
    wine wine64 fonts-wine xvfb xdotool xclip x11-utils
    imagemagick  # the picture types the Windows e2e case loads
    icoutils  # the programs' version records and icon, read back by windows-test.sh
    nsis  # the installer (makensis)
    python3  # windows-test.sh reads the version records and unpacks the zip
  )
fi
if [ "$mode" = bench ]; then
  packages+=(
    python3 python3-pil imagemagick time xvfb
  )
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update
"${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
