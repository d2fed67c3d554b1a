#!/usr/bin/env bash
# Makes docs/screenshot.png from the real program: builds Bytrow as
# scripts/start.sh does, starts it on a virtual X display with a window
# manager in a scratch directory holding a small a.txt, presses "load A.txt"
# and "-->>" with the keyboard, and grabs the window with its frame.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/docs/screenshot.png"

"$root/scripts/setup.sh" desktop

# The program as scripts/start.sh builds it: preset "default", in build/.
(
  cd "$root"
  cmake --preset default >/dev/null
  cmake --build --preset default --target Bytrow
)
build="$root/build"

work="$(mktemp -d)"
pids=()
# Stops what it started, the program first and the X server last.
cleanup() {
  for (( i=${#pids[@]}-1; i>=0; i-- )); do
    kill "${pids[i]}" 2>/dev/null || true
    wait "${pids[i]}" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

# The first bytes of a typical x86 function, each value followed by a space.
printf '55 8B EC 83 EC 18 53 56 57 8B 7D 08 85 FF 74 2D 8B 45 0C 50 E8 A0 12 00 00 ' > "$work/a.txt"

display=:57
while [ -e "/tmp/.X11-unix/X${display#:}" ] || [ -e "/tmp/.X${display#:}-lock" ]; do
  display=":$(( ${display#:} + 1 ))"
done
export DISPLAY=$display
Xvfb "$display" -screen 0 1024x700x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1

(cd "$work" && QT_QPA_PLATFORM=xcb exec "$build/app/Bytrow") &
pids+=($!)
window="$(timeout 30 xdotool search --sync --onlyvisible --name '^Bytrow$' | head -n 1)"
[ -n "$window" ] || { echo "screenshot: the window did not appear" >&2; exit 1; }
xdotool windowactivate --sync "$window"
sleep 1

# Focus starts in the left memo; Tab goes Memo2, "Save B.txt", "load A.txt", "-->>".
xdotool key --delay 100 Tab Tab Tab space
sleep 0.5
xdotool key --delay 100 Tab space
sleep 1

mkdir -p "$(dirname "$out")"
import -window "$window" -frame "$out"
echo "screenshot: $out ($(identify -format '%wx%h' "$out"))"
