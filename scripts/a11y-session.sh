#!/usr/bin/env bash
# Runs a command the way a person with a screen reader meets the program: on
# a virtual X display, in a D-Bus session of its own with the accessibility
# (AT-SPI) bus up, and Qt's accessibility on. Everything it starts it stops.
#
#   scripts/a11y-session.sh [--window-manager] COMMAND [ARG...]
#
# With --window-manager, openbox manages the display's windows, as on a
# desktop. Needs the packages of scripts/setup.sh a11y.
set -euo pipefail

if [ "${1:-}" != "--inside-session" ]; then
  exec dbus-run-session -- "$0" --inside-session "$@"
fi
shift
manager=no
if [ "${1:-}" = "--window-manager" ]; then
  manager=yes
  shift
fi

# Runs the check given until it succeeds, ten times a second for at most ten
# seconds; what was started is used either way, so this never fails.
wait_until() {
  for _ in $(seq 100); do
    "$@" && return 0
    sleep 0.1
  done
  return 0
}

pids=()
cleanup() {
  for (( i=${#pids[@]}-1; i>=0; i-- )); do
    kill "${pids[i]}" 2>/dev/null || true
    wait "${pids[i]}" 2>/dev/null || true
  done
}
trap cleanup EXIT

# A display of its own: Xvfb picks a free number and tells it.
exec {displayfd}<> <(:)
Xvfb -displayfd "$displayfd" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
read -r -t 10 -u "$displayfd" number || { echo "a11y-session: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$number"

if [ "$manager" = yes ]; then
  openbox >/dev/null 2>&1 &
  pids+=($!)
  # Ready once it has put its mark on the root window.
  has_mark() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
  wait_until has_mark
  sleep 1
fi

/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
pids+=($!)
bus_is_up() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true'
}
wait_until bus_is_up

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$@"
