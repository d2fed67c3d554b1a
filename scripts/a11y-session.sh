#!/usr/bin/env bash
# Runs a command the way a person with a screen reader meets the program: on
# a virtual X display, in a D-Bus session of its own with the accessibility
# (AT-SPI) bus up, and Qt's accessibility on (scripts/lib/session.sh).
# Everything it starts it stops.
#
#   scripts/a11y-session.sh [--window-manager] COMMAND [ARG...]
#
# With --window-manager, openbox manages the display's windows, as on a
# desktop. Needs the packages of scripts/setup.sh a11y.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
manager=no
if [ "${1:-}" = "--window-manager" ]; then
  manager=yes
  shift
fi
# shellcheck source=lib/session.sh
. "$root/scripts/lib/session.sh"

session_dbus
session_display
[ "$manager" = no ] || session_window_manager
session_a11y_bus

QT_QPA_PLATFORM=xcb session_run "$@"
