#!/usr/bin/env bash
# Installs the Debian 12 packages Bytrow needs, by group. Safe to run again:
# it installs only what is missing and says nothing then.
#
#   scripts/setup.sh [GROUP...]
#
# Without a group it installs what building the program and its Debian
# package needs (scripts/start.sh): the compiler, CMake, Ninja, Qt's
# development files, Qt's Wayland platform, a font, and `file` and dpkg-dev,
# which CPack uses to make the .deb (dpkg-shlibdeps states the libraries the
# program needs as the package's dependencies). The groups add to it:
#   tests    what only the tests, the fuzz targets and the benchmarks need:
#            GoogleTest, Google Benchmark, clang with its sanitizer and
#            libFuzzer runtime, xxd (scripts/test.sh, bench/run.sh).
#   a11y     a virtual X display with a D-Bus session, the accessibility
#            (AT-SPI) bus, its Python client and a window manager, for the
#            memo and window tests on a real X server (scripts/a11y-session.sh,
#            run by scripts/test.sh).
#   desktop  a virtual X desktop and what drives and watches a real window on
#            it: everything of a11y, xdotool, ImageMagick and perf
#            (scripts/screenshot.sh, bench/lag.sh).
#   package  what checks the .deb: lintian, desktop-file-validate,
#            appstreamcli, and debootstrap, which makes the clean Debian 12
#            it is installed into (scripts/check-package.sh).
#   wayland  weston, a Wayland compositor that runs without a screen, and
#            XWayland, its X server for X11 programs
#            (the program tried on Wayland, see the README).
#   windows  the MinGW-w64 cross compiler and its tools, wine with its fonts,
#            what fetches Debian's source packages (scripts/setup-windows.sh),
#            what draws the program's icon from its SVG into an .ico, Python
#            for THIRD-PARTY.txt (packaging/third_party.py), and the
#            tests' libraries, whose sources setup-windows.sh builds.
# Before installing, it says how many packages it brings and how many
# megabytes they take to download and on the disk; apt shows each one as it
# comes and as it is set up.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-wayland libxcb1-dev libgl-dev fonts-dejavu-core
  file dpkg-dev
)
tests=(
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev xxd
)
a11y=(
  xvfb dbus at-spi2-core python3-pyatspi openbox x11-utils
)
desktop=(
  "${a11y[@]}"
  xdotool imagemagick
  linux-perf stress-ng
)
package=(
  lintian desktop-file-utils appstream debootstrap
)
wayland=(
  weston xwayland
)
windows=(
  "${tests[@]}"
  g++-mingw-w64-x86-64-posix mingw-w64-tools wine wine64 fonts-wine
  librsvg2-bin imagemagick python3
)

for group in "$@"; do
  case "$group" in
    tests) packages+=("${tests[@]}") ;;
    a11y) packages+=("${a11y[@]}") ;;
    desktop) packages+=("${desktop[@]}") ;;
    package) packages+=("${package[@]}") ;;
    wayland) packages+=("${wayland[@]}") ;;
    windows) packages+=("${windows[@]}") ;;
    *)
      echo "setup: unknown group '$group' (known: tests, a11y, desktop, package, wayland, windows)" >&2
      exit 2
      ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "setup: run as root or install sudo: missing ${missing[*]}" >&2; exit 1; }
  sudo=sudo
fi
export DEBIAN_FRONTEND=noninteractive
install=(apt-get install --no-install-recommends)
echo "setup: missing ${missing[*]}"
echo "setup: reading Debian's package lists"
$sudo apt-get update -qq
# apt's own summary of what the packages bring with them, before anything
# is fetched: "N newly installed", "Need to get X MB", "After this
# operation, Y MB".
plan="$(LC_ALL=C $sudo "${install[@]}" --assume-no "${missing[@]}" 2>/dev/null || true)"
count="$(sed -n 's/^.* \([0-9]\+\) newly installed.*$/\1/p' <<<"$plan")"
download="$(sed -n 's/^Need to get \([0-9.,]\+ [kMG]\?B\).*$/\1/p' <<<"$plan")"
disk="$(sed -n 's/^After this operation, \([0-9.,]\+ [kMG]\?B\) of additional disk space.*$/\1/p' <<<"$plan")"
echo "setup: installing ${count:-?} packages: ${download:-?} to download, ${disk:-?} on the disk"
# One line for each package fetched, unpacked and set up.
$sudo "${install[@]}" -y -q -o Dpkg::Use-Pty=0 "${missing[@]}" |
  grep --line-buffered -E '^(Get:|Unpacking|Setting up)' || true
# The pipe hides apt's status: ask again whether everything is in.
for p in "${missing[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' ||
    { echo "setup: $p did not install" >&2; exit 1; }
done
echo "setup: done"
