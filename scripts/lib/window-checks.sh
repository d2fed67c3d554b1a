# shellcheck shell=bash
# Functions that start Bytrow on an X display and look at its windows from
# outside, as a person sees them; sourced by scripts/smoke-windows.sh,
# scripts/check-package.sh and scripts/screenshot.sh, after
# scripts/lib/session.sh, on a display of its own with a window manager. A
# program started is stopped at the script's end (session_keep).

fail() {
  echo "${0##*/}: $*" >&2
  exit 1
}

# ---- Looking at windows from outside -------------------------------------------

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# "x y width height" of an X window on the screen.
geometry_of() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
    /^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print x, y, w, h }'
}

# The ancestor of an X window just below the root: the frame a window manager
# has put it in, or the window itself.
top_of() {
  local window="$1" parent top
  while :; do
    read -r parent top < <(xwininfo -tree -id "$window" |
      awk '/Root window id/ { r = $4 } /Parent window id/ { p = $4 } END { print p, r }')
    [ "$parent" = "$top" ] && break
    window="$parent"
  done
  echo "$window"
}

# The visible top-level windows captioned "Bytrow" (the window, and a box of
# the program: its title is the executable's name), one a line.
bytrow_windows() { xdotool search --onlyvisible --name '^Bytrow$' 2>/dev/null || true; }

# Waits up to $1 seconds until a visible window captioned "Bytrow" other than
# those in $2 shows, and prints it.
wait_for_new_window() {
  local seconds="$1" known="$2" deadline window
  deadline=$(($(now_ms) + seconds * 1000))
  while [ "$(now_ms)" -lt "$deadline" ]; do
    for window in $(bytrow_windows); do
      grep -qx "$window" <<<"$known" || { echo "$window"; return 0; }
    done
    sleep 0.05
  done
  return 1
}

# Waits up to $1 seconds until the X window $2 is no longer visible.
wait_until_gone() {
  local deadline=$(($(now_ms) + $1 * 1000))
  while [ "$(now_ms)" -lt "$deadline" ]; do
    bytrow_windows | grep -qx "$2" || return 0
    sleep 0.05
  done
  return 1
}

# ---- The program ------------------------------------------------------------------

# start DIR PROGRAM...: starts the program in DIR; sets $program_pid and
# $window, and $shown_ms, the time until the window showed.
# shellcheck disable=SC2034 # shown_ms is the caller's
start() {
  local dir="$1"
  shift
  local t0
  t0=$(now_ms)
  (cd "$dir" && exec "$@") &
  program_pid=$!
  session_keep "$program_pid"
  window="$(wait_for_new_window 60 "")" || fail "$* showed no window within 60 s"
  shown_ms=$(($(now_ms) - t0))
  # Until the program has laid the window out and the window manager has
  # framed it.
  sleep 1.5
}

# Closes the window with Alt+F4 (openbox's key) and waits for the program to
# end; it must end with status 0.
close_window() {
  xdotool windowactivate --sync "$window" key alt+F4
  local status=0
  timeout 20 tail --pid="$program_pid" -f /dev/null || fail "the program did not end after Alt+F4"
  wait "$program_pid" || status=$?
  [ "$status" -eq 0 ] || fail "the program ended with status $status"
}

# ---- The screenshots -------------------------------------------------------------

# screenshot_a_txt DIR: the a.txt of the screenshots (docs/screenshot.png,
# docs/screenshot-windows.png) into DIR: the first bytes of a typical x86
# function, each value followed by a space.
screenshot_a_txt() {
  printf '55 8B EC 83 EC 18 53 56 57 8B 7D 08 85 FF 74 2D 8B 45 0C 50 E8 A0 12 00 00 ' >"$1/a.txt"
}

# Presses "load A.txt" and "-->>" with the keyboard in $window, as the
# screenshots show the program.
show_rows() {
  # Focus starts in Memo1; Tab goes Memo2, "Save B.txt", "load A.txt", "-->>".
  xdotool windowactivate --sync "$window" key --delay 100 Tab Tab Tab space
  sleep 0.5
  xdotool key --delay 100 Tab space
  sleep 1
}
