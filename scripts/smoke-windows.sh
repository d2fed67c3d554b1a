#!/usr/bin/env bash
# Bytrow.exe under wine on a virtual X display, used as a person uses it, and
# held against the Linux program doing the same on the same display:
#
#   scripts/smoke-windows.sh [--screenshot FILE] [--dpi N]... BYTROW_EXE LINUX_BYTROW
#
# 0. The file: one file of at most 25 MB that imports only DLLs of the system
#    (each one is in the system folder of a fresh wine prefix, or an API set
#    the system's loader maps), so it runs from wherever it is copied, and
#    carries its manifest (app/windows/Bytrow.manifest.in).
# 1. Its start: the time from starting Bytrow.exe until its window shows (the
#    first time in the fresh wine prefix, where wine makes its caches, and
#    the next time), and where the window's outer frame stands and how big it
#    is, measured from outside: 199, 117 and 605 x 507. Wine draws the Windows
#    frame itself, as Windows does, in the X window (openbox manages the
#    window without decorating it), so that X window is the outer frame the
#    program asked Windows for. --screenshot keeps a picture of that window
#    after "load A.txt" and "-->>" on the bytes scripts/screenshot.sh shows.
#    Each --dpi N starts it again with wine set to N dots per inch: the frame
#    must stand at 199, 117 there too, and its size is shown.
# 2. Its commands: in a directory with an a.txt, the four buttons are clicked
#    where the layout puts them ("load A.txt", "-->>", "Save B.txt",
#    "Sqve B.bin", then "OK" of the "ok" box), and b.txt and b.bin must be
#    byte for byte what the Linux program writes from the same a.txt with the
#    same clicks. Then an a.txt with a bad value: "load A.txt" and
#    "Sqve B.bin" must show the failure box (wider than the "ok" box: it says
#    which value) and leave b.bin as it was. Here openbox frames the windows
#    (as on a Linux desktop), and each program's client area is read from the
#    X server: wine puts a window's client area where Windows has it.
# 3. Closing: the window closes with Alt+F4 and the program ends with status 0.
#
# Runs on a virtual X display of its own with openbox and the accessibility
# bus (scripts/lib/session.sh), in a wine prefix of its own; everything it
# starts it stops.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

screenshot=""
dpis=()
while [ $# -gt 2 ]; do
  case "$1" in
    --screenshot) screenshot="$(realpath -m "$2")"; shift 2 ;;
    --dpi) dpis+=("$2"); shift 2 ;;
    *) break ;;
  esac
done
[ $# -eq 2 ] || { echo "usage: smoke-windows.sh [--screenshot FILE] [--dpi N]... BYTROW_EXE LINUX_BYTROW" >&2; exit 2; }
exe="$(realpath "$1")"
linux="$(realpath "$2")"

# shellcheck source=lib/session.sh
. "$root/scripts/lib/session.sh"
# shellcheck source=lib/window-checks.sh
. "$root/scripts/lib/window-checks.sh"
session_desktop
work="$(mktemp -d "${TMPDIR:-/tmp}/bytrow-smoke-XXXXXX")"
session_remove_at_exit "$work"
export WINEPREFIX="$work/wine"
# The prefix's wine server ends before its folder goes.
stop_wineserver() { wineserver -k 2>/dev/null; }
session_at_exit stop_wineserver

# The designed places, for a text height of 13 pixels: left top width height
# of each button, in client coordinates.
declare -A place=(
  [save_b_txt]="440 408 113 25"
  [load_a_txt]="40 416 89 25"
  [make_rows]="216 416 75 25"
  [sqve_b_bin]="440 440 113 25"
)

# click BUTTON: a mouse click in the middle of the button, where the layout
# puts it: the designed place scaled by the window's outer width against its
# designed 605, from the client area's corner as the X server has it.
click() {
  local left top width height x y
  read -r left top width height <<<"${place[$1]}"
  x=$(awk -v c="$client_x" -v s="$scale" -v l="$left" -v w="$width" 'BEGIN { printf "%d", c + (l + w / 2) * s }')
  y=$(awk -v c="$client_y" -v s="$scale" -v t="$top" -v h="$height" 'BEGIN { printf "%d", c + (t + h / 2) * s }')
  xdotool mousemove --sync "$x" "$y" click 1
  sleep 0.7
}

# Waits for the box a command shows, notes its width in $box_width, and closes
# it with Enter ("OK" is its default button).
close_box() {
  local box
  box="$(wait_for_new_window 20 "$window")" || fail "$1: no box showed"
  sleep 0.5
  read -r _ _ box_width _ < <(geometry_of "$box")
  xdotool windowactivate --sync "$box" key Return
  wait_until_gone 10 "$box" || fail "$1: the box did not close"
}

# drive DIR PROGRAM...: the four buttons, then a bad value, in DIR; leaves
# b.txt, b.bin and the widths of the two boxes ($ok_width, $failure_width).
drive() {
  local dir="$1"
  shift
  start "$dir" "$@"
  local frame
  read -r client_x client_y _ _ < <(geometry_of "$window")
  read -r _ _ frame _ < <(geometry_of "$(top_of "$window")")
  scale=$(awk -v w="$frame" 'BEGIN { print w / 605 }')

  click load_a_txt
  click make_rows
  click save_b_txt
  click sqve_b_bin
  close_box "Sqve B.bin"
  ok_width=$box_width
  cp "$dir/b.bin" "$dir/b.bin.good"

  printf '55 8B ZZ EC ' >"$dir/a.txt"
  click load_a_txt
  click sqve_b_bin
  close_box "Sqve B.bin with a bad value"
  failure_width=$box_width
  cmp -s "$dir/b.bin" "$dir/b.bin.good" || fail "$* changed b.bin on a bad value"
  [ "$failure_width" -gt "$ok_width" ] ||
    fail "$* showed a box no wider than the \"ok\" box ($failure_width <= $ok_width) for a bad value"
  close_window
}

# The a.txt of the run: 300 values over lines of 16 ended by CR LF, upper and
# lower case, some with a leading zero, as a hex dump has them.
make_a_txt() {
  local i
  for ((i = 0; i < 300; ++i)); do
    case $((i % 7)) in
      3) printf '%02x ' $(((i * 37 + 11) % 256)) ;;
      5) printf '0%02X ' $(((i * 37 + 11) % 256)) ;;
      *) printf '%02X ' $(((i * 37 + 11) % 256)) ;;
    esac
    if [ $((i % 16)) -eq 15 ]; then printf '\r\n'; fi
  done
}

wine_run() { "$root/scripts/wine-run.sh" "$@"; }
# Wine's own drawing of the Windows frame on or off.
wine_decorates() {
  local decorated=N
  [ "$1" = yes ] || decorated=Y
  wine_run reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d "$decorated" /f >/dev/null
}
wine_dpi() { wine_run reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null; }

# ---- 0. The file -------------------------------------------------------------------

export QT_QPA_PLATFORM=windows
# The prefix is made, and wine's own services are up, before the clock runs.
wine_decorates yes
wineserver --wait

size=$(stat -c %s "$exe")
echo "Bytrow.exe: $size bytes ($(awk -v s="$size" 'BEGIN { printf "%.1f", s / 1048576 }') MB)"
[ "$size" -le $((25 * 1048576)) ] || fail "Bytrow.exe is larger than 25 MB"
system32="$WINEPREFIX/drive_c/windows/system32"
dlls="$(x86_64-w64-mingw32-objdump -p "$exe" | awk '/DLL Name:/ { print $3 }')"
for dll in $dlls; do
  # api-ms-win-* names are API sets: the system's loader maps them onto its
  # own DLLs (Windows 8 and later, and wine), with no file of that name.
  case "${dll,,}" in api-ms-win-*) continue ;; esac
  [ -n "$(find "$system32" -maxdepth 1 -iname "$dll" -print -quit)" ] || fail "Bytrow.exe needs $dll, which is no DLL of the system"
done
echo "Bytrow.exe imports only DLLs of the system: ${dlls//$'\n'/ }"
# Its manifest: a resource of type RT_MANIFEST (24) at the top of the
# resource directory, with the settings Windows reads from it.
x86_64-w64-mingw32-objdump -p "$exe" | grep -Eq '^[0-9a-f]+   Entry: ID: 0x000018,' ||
  fail "Bytrow.exe carries no manifest (RT_MANIFEST)"
for setting in '<dpiAwareness[^>]*>PerMonitorV2<' '<longPathAware[^>]*>true<' 'level="asInvoker"' \
  'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' '<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>'; do
  grep -aEq "$setting" "$exe" || fail "Bytrow.exe's manifest lacks $setting"
done
echo "Bytrow.exe carries its manifest: per-monitor DPI awareness v2, long paths, asInvoker, common controls 6, Windows 10 and 11"

# ---- 1. The start, the frame ------------------------------------------------------

mkdir -p "$work/start" "$work/windows" "$work/linux"
# The bytes scripts/screenshot.sh shows on Linux.
screenshot_a_txt "$work/start"

# The first start in a fresh prefix, where wine makes its caches, and the
# next one, as a start on Windows is.
start "$work/start" "$root/scripts/wine-run.sh" "$exe"
first_ms=$shown_ms
close_window
start "$work/start" "$root/scripts/wine-run.sh" "$exe"
read -r fx fy fw fh < <(geometry_of "$(top_of "$window")")
echo "Bytrow.exe under wine: the window showed $shown_ms ms after the start ($first_ms ms the first time" \
  "in a fresh wine prefix); its outer frame stands at $fx,$fy, $fw x $fh"
[ "$fx,$fy" = "199,117" ] || fail "the outer frame stands at $fx,$fy, not at 199,117"
[ "${fw}x$fh" = "605x507" ] || fail "the outer frame is $fw x $fh, not 605 x 507"
if [ -n "$screenshot" ]; then
  show_rows
  mkdir -p "$(dirname "$screenshot")"
  # From the screen, as it shows the window.
  import -window root -crop "${fw}x$fh+$fx+$fy" +repage "$screenshot"
  echo "screenshot: $screenshot ($(identify -format '%wx%h' "$screenshot"))"
fi
close_window

for dpi in "${dpis[@]}"; do
  wine_dpi "$dpi"
  start "$work/start" "$root/scripts/wine-run.sh" "$exe"
  read -r fx fy fw fh < <(geometry_of "$(top_of "$window")")
  echo "at $dpi dpi: the window showed $shown_ms ms after the start; its outer frame stands at $fx,$fy, $fw x $fh"
  [ "$fx,$fy" = "199,117" ] || fail "at $dpi dpi the outer frame stands at $fx,$fy, not at 199,117"
  close_window
done
[ ${#dpis[@]} -eq 0 ] || wine_dpi 96

# ---- 2. The commands, against the Linux program ---------------------------------

make_a_txt >"$work/linux/a.txt"
cp "$work/linux/a.txt" "$work/windows/a.txt"
QT_QPA_PLATFORM=xcb drive "$work/linux" "$linux"
echo "Linux program: b.txt $(stat -c %s "$work/linux/b.txt") bytes, b.bin $(stat -c %s "$work/linux/b.bin") bytes;" \
  "the \"ok\" box $ok_width wide, the failure box $failure_width"

wine_decorates no
drive "$work/windows" "$root/scripts/wine-run.sh" "$exe"
echo "Bytrow.exe: the \"ok\" box $ok_width wide, the failure box $failure_width"
for file in b.txt b.bin.good; do
  cmp "$work/linux/$file" "$work/windows/$file" || fail "Bytrow.exe wrote another ${file%.good} than the Linux program"
done
echo "Bytrow.exe wrote b.txt and b.bin byte for byte as the Linux program did, and kept b.bin on a bad value"
