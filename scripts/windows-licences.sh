# The licence texts of what the Windows folder bundles, sourced by
# scripts/windows.sh. Every library is built from Debian 12's source
# packages (scripts/windows-toolchain.sh) or is Debian's MinGW runtime, so
# each text is the Debian copyright file of that source package, followed
# by the full text of every licence in /usr/share/common-licenses that it
# names (a Windows user has no such folder).
#
#     write_licences STAGE   writes STAGE/licenses/*.txt
#     check_licences STAGE   fails (status 1) naming every DLL in STAGE that
#                            has no entry in dll_licence or whose text is
#                            missing or empty

# Each licence file: the Debian package whose /usr/share/doc/PACKAGE/copyright
# holds its text (more than one when the bundled files come from more than
# one source package).
declare -A licence_docs=(
  [Qt]="libqt6core6 qt6-image-formats-plugins"
  [zlib]=zlib1g
  [libpng]=libpng16-16
  [libjpeg-turbo]=libjpeg62-turbo
  [libtiff]=libtiff6
  [FreeType]=libfreetype6
  [giflib]=libgif7
  [libwebp]=libwebp7
  [GCC-runtime]=gcc-mingw-w64-base
  [winpthreads]=mingw-w64-common
)

# Every DLL the folder may hold (lower case) and its licence file in
# licenses/. A DLL missing here fails the build: add it with its licence.
declare -A dll_licence=(
  [qt6core.dll]=Qt [qt6gui.dll]=Qt [qt6widgets.dll]=Qt
  [qwindows.dll]=Qt [qwindowsvistastyle.dll]=Qt
  [qgif.dll]=Qt [qtiff.dll]=Qt [qwebp.dll]=Qt
  [zlib1.dll]=zlib [libzlib1.dll]=zlib
  [libpng16.dll]=libpng
  [libjpeg-62.dll]=libjpeg-turbo
  [libtiff.dll]=libtiff [libtiff-6.dll]=libtiff
  [libfreetype.dll]=FreeType [libfreetype-6.dll]=FreeType
  [libgif-7.dll]=giflib
  [libwebp.dll]=libwebp [libwebpdemux.dll]=libwebp [libwebpmux.dll]=libwebp
  [libsharpyuv.dll]=libwebp
  [libstdc++-6.dll]=GCC-runtime [libgcc_s_seh-1.dll]=GCC-runtime
  [libwinpthread-1.dll]=winpthreads
)

# The heading of each licence file: what it covers.
declare -A licence_heading=(
  [Qt]="Qt 6.4.2 (Qt6Core, Qt6Gui, Qt6Widgets and the plugins in platforms/, styles/ and imageformats/), used under the GNU Lesser General Public License version 3 (LGPL-3)"
  [zlib]="zlib (zlib1.dll)"
  [libpng]="libpng (libpng16.dll)"
  [libjpeg-turbo]="libjpeg-turbo (libjpeg-62.dll)"
  [libtiff]="libtiff (libtiff*.dll)"
  [FreeType]="FreeType (libfreetype*.dll), used under the FreeType License (FTL)"
  [giflib]="giflib (libgif-7.dll)"
  [libwebp]="libwebp (libwebp*.dll)"
  [GCC-runtime]="The GCC runtime (libstdc++-6.dll, libgcc_s_seh-1.dll): the GNU General Public License version 3 with the GCC Runtime Library Exception version 3.1, both below"
  [winpthreads]="winpthreads of the MinGW-w64 project (libwinpthread-1.dll)"
)

licence_source_line() { # package: "Debian source package NAME VERSION"
  dpkg-query -W -f='${source:Package} ${source:Version}' "$1"
}

write_licences() { # stage
  local dir=$1/licenses name pkg out lic
  mkdir -p "$dir"
  for name in "${!licence_docs[@]}"; do
    out=$dir/$name.txt
    {
      echo "${licence_heading[$name]}"
      echo
      echo "Built for Windows from Debian 12 (bookworm) source packages; the"
      echo "copyright and licence statements below are Debian's for each of them."
      for pkg in ${licence_docs[$name]}; do
        echo "  $(licence_source_line "$pkg")"
      done
      if [ "$name" = Qt ]; then
        echo
        echo "Source code: Qt's complete source, as built here, is Debian's source"
        echo "packages named above (qtbase and qtimageformats with Debian's patches):"
        echo "'apt-get source qt6-base qt6-imageformats' on Debian 12, or"
        for pkg in ${licence_docs[$name]}; do
          read -r src ver <<<"$(licence_source_line "$pkg")"
          echo "  https://snapshot.debian.org/package/$src/$ver/"
        done
        echo "The build's own script, scripts/windows-toolchain.sh in Veltrin's"
        echo "source, gives the configure options used. You may replace the Qt"
        echo "DLLs in this folder with your own build of the same Qt version."
      fi
      for pkg in ${licence_docs[$name]}; do
        echo
        echo "==== /usr/share/doc/$pkg/copyright"
        echo
        cat "/usr/share/doc/$pkg/copyright"
      done
      # The full texts the copyright files only point to, each once.
      for lic in $(for pkg in ${licence_docs[$name]}; do
                     grep -oE '/usr/share/common-licenses/[A-Za-z0-9.+-]+[A-Za-z0-9+]' "/usr/share/doc/$pkg/copyright"
                   done | xargs -r -n1 readlink -f | sort -u); do
        [ -f "$lic" ] || continue
        echo
        echo "==== $(basename "$lic")"
        echo
        cat "$lic"
      done
    } | sed 's/\r*$/\r/' >"$out"
  done
}

check_licences() { # stage
  local stage=$1 dll key lic bad=0
  while IFS= read -r dll; do
    key=$(basename "${dll,,}")
    lic=${dll_licence[$key]:-}
    if [ -z "$lic" ]; then
      echo "windows licences: ${dll#"$stage"/} has no licence in scripts/windows-licences.sh's dll_licence table" >&2
      bad=1
    elif [ ! -s "$stage/licenses/$lic.txt" ]; then
      echo "windows licences: ${dll#"$stage"/} needs licenses/$lic.txt, which is missing or empty" >&2
      bad=1
    fi
  done < <(find "$stage" -iname '*.dll' | sort)
  return $bad
}
