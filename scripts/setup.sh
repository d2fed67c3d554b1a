#!/usr/bin/env bash
# Installs the Debian 12 packages Bytrow needs to build, test and benchmark.
# Safe to run again: it installs only what is missing and says nothing then.
#
#   scripts/setup.sh [GROUP...]
#
# Optional groups, on top of the packages every build needs:
#   a11y     a virtual X display with a D-Bus session, the accessibility
#            (AT-SPI) bus, its Python client and a window manager, for the
#            memo and window tests on a real X server (scripts/a11y-session.sh,
#            run by scripts/test.sh).
#   desktop  a virtual X desktop and what drives and watches a real window on
#            it: everything of a11y, xdotool, ImageMagick and perf
#            (scripts/screenshot.sh, bench/lag.sh).
#   package  what CPack needs to make the .deb: dpkg-shlibdeps, which states
#            the libraries the program needs as the package's dependencies.
#   windows  the MinGW-w64 cross compiler and its tools, wine with its fonts,
#            what fetches Debian's source packages (scripts/setup-windows.sh),
#            and what draws the program's icon from its SVG into an .ico.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libxcb1-dev libgl-dev fonts-dejavu-core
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
  dpkg-dev
)
windows=(
  g++-mingw-w64-x86-64-posix mingw-w64-tools wine wine64 fonts-wine dpkg-dev
  librsvg2-bin imagemagick
)

for group in "$@"; do
  case "$group" in
    a11y) packages+=("${a11y[@]}") ;;
    desktop) packages+=("${desktop[@]}") ;;
    package) packages+=("${package[@]}") ;;
    windows) packages+=("${windows[@]}") ;;
    *) echo "setup: unknown group '$group' (known: a11y, desktop, package, windows)" >&2; exit 2 ;;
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
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
