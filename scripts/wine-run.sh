#!/usr/bin/env bash
# Runs a Windows program built here (preset "windows") under wine, as CTest
# does with every test program of build-windows/ (CMAKE_CROSSCOMPILING_EMULATOR)
# and as scripts/test.sh does with Bytrow.exe:
#
#   scripts/wine-run.sh PROGRAM.exe [ARG...]
#   scripts/wine-run.sh --prefix-only      (makes the prefix, runs nothing)
#
# - The wine prefix is the caller's WINEPREFIX, else one of the project's own
#   (${XDG_CACHE_HOME:-~/.cache}/bytrow/wine), never ~/.wine; it is made on
#   first use, once, however many runs start together.
# - Wine hands no QT_* variable to a Windows program; each one set here goes
#   over as WINEQT_*, which wine passes on without the prefix.
# - Without a display, or with QT_QPA_PLATFORM unset, Qt's offscreen platform
#   is the one used (as the window tests' main picks on Linux); it finds its
#   fonts through QT_QPA_FONTDIR, here Debian's DejaVu folder, the fonts the
#   window tests measure on Linux too.
# - The program's exit status is this script's; its output and its errors
#   come as one stream.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: wine-run.sh PROGRAM.exe [ARG...]" >&2; exit 2; }

export WINEPREFIX="${WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/bytrow/wine}"
export WINEDEBUG="${WINEDEBUG:--all}"
# No Mono and no Gecko: nothing asks to download them when the prefix is made.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"

if [ -z "${QT_QPA_PLATFORM:-}" ] || [ -z "${DISPLAY:-}" ]; then
  export QT_QPA_PLATFORM=offscreen
fi
if [ "$QT_QPA_PLATFORM" = offscreen ] && [ -z "${QT_QPA_FONTDIR:-}" ]; then
  export QT_QPA_FONTDIR="Z:/usr/share/fonts/truetype/dejavu"
fi
while IFS='=' read -r name _; do
  export "WINE$name=${!name}"
done < <(env | grep -E '^QT_[A-Za-z0-9_]*=' || true)

# A new prefix is made by one run while the others wait for it. Debian's
# wine leaves the prefix's font folder empty, so programs find none of the
# fonts Windows has ("MS Sans Serif", Tahoma, Marlett for the caption's
# buttons): wine's own stand-ins for them (fonts-wine) are linked in.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      wineboot --init >/dev/null 2>&1
      wineserver --wait
      ln -sf /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
    fi
  ) 9>"$WINEPREFIX.lock"
fi

[ "$1" = "--prefix-only" ] && exit 0

# The program's output goes to the caller through a file, not straight: the
# services wine starts in a program's first run in the prefix (services.exe,
# explorer.exe, winedevice.exe...) keep that program's output open for as
# long as any program runs in the prefix, and a caller that reads it to its
# end (CTest, which runs the test programs side by side) would wait for them
# long after the program has ended.
output=$(mktemp)
trap 'rm -f "$output"' EXIT
wine "$@" >"$output" 2>&1 &
program=$!
# A stop asked of this script is the program's.
trap 'kill -TERM "$program" 2>/dev/null' TERM INT HUP
tail -n +1 -f --pid="$program" "$output" &
status=0
wait "$program" || status=$?
wait
exit "$status"
