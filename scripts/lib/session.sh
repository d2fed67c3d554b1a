# shellcheck shell=bash
# What a script starts and makes for its run, and the one clean-up of all of
# it. Sourced by the scripts and benchmarks that need a virtual X display, a
# window manager, a D-Bus session with the accessibility (AT-SPI) bus, or
# only a scratch folder and processes stopped at their end:
#
#   . "$root/scripts/lib/session.sh"
#
#   session_display           Xvfb on a display of its own (it picks a free
#                             number and tells it: -displayfd), 1280 x 1024
#                             with 24-bit colour; exports DISPLAY
#   session_window_manager    openbox on that display, once it manages its
#                             windows
#   session_dbus              a D-Bus session bus of the script's own; exports
#                             DBUS_SESSION_BUS_ADDRESS
#   session_a11y_bus          the accessibility bus on that session, once it
#                             is up, and Qt's accessibility on for the Qt
#                             programs started after
#                             (QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1)
#   session_desktop           all four, as a desktop has them: a D-Bus
#                             session, the display, openbox, the
#                             accessibility bus
#   session_remove_at_exit FOLDER
#                             a scratch folder the script made, removed at
#                             the end
#   session_keep PID          a process the script started, stopped at the end
#   session_at_exit COMMAND [ARG...]
#                             a command run at the end
#   session_run COMMAND [ARG...]
#                             runs the command (with the script's input) and
#                             returns its status; a stop of the script stops
#                             it too, at once
#   session_wait_until COMMAND [ARG...]
#                             runs the check until it succeeds, ten times a
#                             second; fails after 30 s
#
# At the end everything is undone in the reverse order it was done: what
# started last stops first (a process is sent TERM and waited for), a
# scratch folder goes once nothing in it is mounted. The end is the script's,
# however it comes: its last line, exit, a failure under set -e, INT, TERM
# or HUP (a signal is taken once the command in the foreground has ended, or
# at once while session_run waits). The script's exit status is kept. A
# script that sources this sets no EXIT trap of its own; what starts in a
# subshell ( $(...), ( ) ) is not seen here, so these are called in the
# script's own shell.

session_undo=()

# The undoing, in reverse order; a step that fails does not stop the rest.
session_end() {
  local status=$? i
  set +e
  for ((i = ${#session_undo[@]} - 1; i >= 0; i--)); do
    eval "${session_undo[i]}"
  done
  session_undo=()
  exit "$status"
}
trap session_end EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

session_at_exit() {
  session_undo+=("$(printf '%q ' "$@")")
}

session_stop() {
  kill "$1" 2>/dev/null
  wait "$1" 2>/dev/null
}

session_keep() {
  session_at_exit session_stop "$1"
}

session_remove_folder() {
  # Never through a mount still there.
  if grep -qF " $1/" /proc/mounts; then
    echo "${0##*/}: $1 is left, something in it is still mounted" >&2
  else
    rm -rf "$1"
  fi
}

session_remove_at_exit() {
  session_at_exit session_remove_folder "$1"
}

session_run() {
  local pid
  "$@" <&0 &
  pid=$!
  session_keep "$pid"
  wait "$pid"
}

session_wait_until() {
  local _
  for _ in $(seq 300); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# The session's own scratch folder, for the logs of what it starts: made on
# the first start (in the script's shell, not in the $(...) that names a log).
session_logs=""
session_keep_logs() {
  [ -z "$session_logs" ] || return 0
  session_logs="$(mktemp -d "${TMPDIR:-/tmp}/bytrow-session-XXXXXX")"
  session_remove_at_exit "$session_logs"
}
session_log() {
  printf '%s/%s.log' "$session_logs" "$1"
}

# Fails the script, with the log of what did not start.
session_failed() {
  echo "${0##*/}: $1" >&2
  cat "$(session_log "$2")" >&2
  exit 1
}

session_display() {
  local log fd number
  session_keep_logs
  log="$(session_log xvfb)"
  exec {fd}<> <(:)
  Xvfb -displayfd "$fd" -screen 0 1280x1024x24 -nolisten tcp >"$log" 2>&1 &
  session_keep $!
  read -r -t 30 -u "$fd" number || session_failed "Xvfb did not start" xvfb
  exec {fd}>&-
  export DISPLAY=":$number"
}

session_has_window_manager() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

session_window_manager() {
  session_keep_logs
  openbox >"$(session_log openbox)" 2>&1 &
  session_keep $!
  # Ready once it has put its mark on the root window, and a moment more
  # before it frames the windows that come.
  session_wait_until session_has_window_manager || session_failed "openbox did not start" openbox
  sleep 1
}

session_dbus() {
  local fd address
  session_keep_logs
  exec {fd}<> <(:)
  dbus-daemon --session --nofork --nopidfile --print-address="$fd" >"$(session_log dbus)" 2>&1 &
  session_keep $!
  read -r -t 30 -u "$fd" address || session_failed "the D-Bus session did not start" dbus
  exec {fd}>&-
  export DBUS_SESSION_BUS_ADDRESS="$address"
  # The accessibility bus of another session is not this one's.
  unset AT_SPI_BUS_ADDRESS
}

# Asked without starting it: asking org.a11y.Bus itself before the launcher
# owns the name would have the session bus start a second one.
session_has_a11y_bus() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true'
}

session_a11y_bus() {
  session_keep_logs
  /usr/libexec/at-spi-bus-launcher --launch-immediately >"$(session_log a11y-bus)" 2>&1 &
  session_keep $!
  session_wait_until session_has_a11y_bus || session_failed "the accessibility bus did not start" a11y-bus
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}

session_desktop() {
  session_dbus
  session_display
  session_window_manager
  session_a11y_bus
}
