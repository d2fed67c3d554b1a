#!/usr/bin/env bash
# Installs what building Bytrow for Windows needs on Debian 12, and builds
# what Debian does not package for MinGW from Debian's own sources:
#   - the MinGW-w64 compiler (posix threads), its tools, wine and its fonts
#     (the Debian packages, through scripts/setup.sh's way of installing);
#   - Qt 6.4.2's qtbase (Core, Gui, Widgets, Test, the windows and offscreen
#     platform plugins) as static libraries, from Debian's source package of
#     the qt6-base-dev installed here, whose moc, rcc and uic are the host
#     tools;
#   - GoogleTest (from /usr/src/googletest, Debian's googletest) and Google
#     Benchmark (Debian's source package) as static libraries;
#   - from qtbase's source, the qt_attribution.json files and licence texts
#     of its parts, which the zip's THIRD-PARTY.txt is made from, into
#     ${XDG_CACHE_HOME:-~/.cache}/bytrow/qtbase-<version>-licences/.
# They go into a folder outside the checkout, keyed by versions and options:
#   ${XDG_CACHE_HOME:-~/.cache}/bytrow/win64-<key>/
# and ${XDG_CACHE_HOME:-~/.cache}/bytrow/win64 links to it; cmake/mingw-w64.cmake
# (the toolchain of the "windows" preset) looks there. A second run finds the
# folder whole and returns at once. The first costs about 30 minutes on two
# cores (about 4 on 15), nearly all of it Qt.
#
#   scripts/setup-windows.sh
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh" windows

qt_version=6.4.2
cache="${XDG_CACHE_HOME:-$HOME/.cache}/bytrow"
toolchain="$root/cmake/mingw-w64.cmake"
jobs="$(nproc)"

# Everything of the Qt build that changes what is built, in one list: the key
# of the cache folder is taken from it, so another list builds anew.
qt_options=(
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DFEATURE_tabletevent=OFF -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF
  -DFEATURE_printsupport=OFF -DFEATURE_xml=OFF -DFEATURE_concurrent=OFF
  -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_vulkan=OFF
  -DFEATURE_androiddeployqt=OFF -DFEATURE_pkg_config=OFF -DFEATURE_zstd=OFF -DFEATURE_icu=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
  -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_doubleconversion=OFF -DFEATURE_jpeg=OFF -DFEATURE_fontconfig=OFF
  -DFEATURE_direct2d=OFF -DFEATURE_direct2d1_1=OFF
)
key="$( (echo "qtbase $qt_version"; printf '%s\n' "${qt_options[@]}"
        dpkg-query -W -f='${Version}\n' g++-mingw-w64-x86-64-posix libgtest-dev libbenchmark-dev) |
       sha256sum | cut -c1-12)"
prefix="$cache/win64-$key"
# The licences of qtbase's parts, which the zip's THIRD-PARTY.txt is made
# from (packaging/third_party.py), beside the build.
licences="$cache/qtbase-$qt_version-licences"

# Each part is built in a work folder of its own and marked done in the
# prefix once installed, so a run that fails or is stopped part way goes on
# from the part it was at and never builds Qt twice.
mkdir -p "$prefix"
work=""
trap '[ -z "$work" ] || rm -rf "$work"' EXIT

# Debian's source packages need a deb-src line beside the deb one.
source_packages() {
  apt-get source --print-uris qt6-base >/dev/null 2>&1 && return
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  echo "setup-windows: adding Debian's source packages to apt's sources"
  sed -e 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
    $sudo tee /etc/apt/sources.list.d/bytrow-deb-src.sources >/dev/null
  $sudo apt-get update -qq
}

# Unpacks Debian's source package $1 at the version of the installed binary
# package $2 into the work folder as $3.
unpack_source() {
  source_packages
  apt-get source -qq --download-only "$1=$(dpkg-query -W -f='${Version}' "$2")" >/dev/null 2>&1
  dpkg-source -x --no-check "$1"_*.dsc "$3" >/dev/null 2>&1
}

# Keeps from qtbase's source what THIRD-PARTY.txt needs: every
# qt_attribution.json with the licence files beside it, LICENSES/, and the
# list of the source's files; once.
keep_qt_licences() {
  [ -f "$licences/.complete" ] && return
  echo "setup-windows: keeping the licences of qtbase's parts in $licences"
  local here="$PWD" fetch
  fetch="$(mktemp -d "$cache/licences-XXXXXX")"
  rm -rf "$licences"
  mkdir -p "$licences"
  cd "$fetch"
  source_packages
  apt-get source -qq --download-only "qt6-base=$(dpkg-query -W -f='${Version}' qt6-base-dev)" >/dev/null 2>&1
  local tarball
  tarball="$(ls qt6-base_*.orig.tar.*)"
  tar -tf "$tarball" | sed 's|^[^/]*/||' >"$licences/files.txt"
  tar -xf "$tarball" -C "$licences" --strip-components=1 --wildcards \
    '*/qt_attribution.json' '*/LICENSES/*' '*LICENSE*' '*LICENCE*' '*COPYING*' '*license*'
  echo "$qt_version" >"$licences/version.txt"
  cd "$here"
  rm -rf "$fetch"
  touch "$licences/.complete"
}
keep_qt_licences
if [ -f "$prefix/.complete" ]; then
  ln -sfn "win64-$key" "$cache/win64"
  exit 0
fi

# Runs "build_$1" in a fresh work folder unless the part is done.
part() {
  [ -f "$prefix/.$1-done" ] && return
  work="$cache/work-$key-$1"
  rm -rf "$work"
  mkdir -p "$work"
  (cd "$work" && "build_$1")
  rm -rf "$work"
  work=""
  touch "$prefix/.$1-done"
}

common=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DBYTROW_WINDOWS_DEPS="$prefix"
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release)

build_qt() {
  echo "setup-windows: building qtbase $qt_version for Windows into $prefix (about 30 minutes on two cores)"
  unpack_source qt6-base qt6-base-dev qtbase
  # With Direct 2D off, Qt 6.4.2's windows plugin still asks for the
  # DirectWrite font database that only the Direct 2D build brings.
  sed -i 's/#if QT_CONFIG(directwrite3)$/#if QT_CONFIG(directwrite3) \&\& QT_CONFIG(direct2d)/' \
    qtbase/src/plugins/platforms/windows/qwindowsintegration.cpp
  cmake "${common[@]}" -S qtbase -B build-qt \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    "${qt_options[@]}" >configure.log
  cmake --build build-qt -j "$jobs" >build.log || { tail -50 build.log; exit 1; }
  cmake --install build-qt >/dev/null
}

build_gtest() {
  echo "setup-windows: building GoogleTest for Windows"
  cmake "${common[@]}" -S /usr/src/googletest -B build -DBUILD_GMOCK=ON >/dev/null
  cmake --build build -j "$jobs" >/dev/null
  cmake --install build >/dev/null
}

build_benchmark() {
  echo "setup-windows: building Google Benchmark for Windows"
  unpack_source benchmark libbenchmark-dev benchmark
  # Debian's package takes its version from no git tags: 0.0.0 makes the
  # build take the project's own.
  cmake "${common[@]}" -S benchmark -B build -DGIT_VERSION=0.0.0 \
    -DBENCHMARK_ENABLE_TESTING=OFF -DBENCHMARK_ENABLE_GTEST_TESTS=OFF \
    -DBENCHMARK_ENABLE_WERROR=OFF -DBENCHMARK_ENABLE_INSTALL=ON >configure.log 2>&1 ||
    { cat configure.log; exit 1; }
  cmake --build build -j "$jobs" >/dev/null
  cmake --install build >/dev/null
}

part qt
part gtest
part benchmark

touch "$prefix/.complete"
ln -sfn "win64-$key" "$cache/win64"
du -sh "$prefix"
