#!/usr/bin/env bash
# Makes docs/screenshot.png from the real program: builds Bytrow as
# scripts/start.sh does, starts it on a virtual X display with a window
# manager in a scratch directory holding a small a.txt, presses "load A.txt"
# and "-->>" with the keyboard, and grabs the window with its frame.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/docs/screenshot.png"
# shellcheck source=lib/build.sh
. "$root/scripts/lib/build.sh"
# shellcheck source=lib/session.sh
. "$root/scripts/lib/session.sh"
# shellcheck source=lib/window-checks.sh
. "$root/scripts/lib/window-checks.sh"

"$root/scripts/setup.sh" desktop

# The program as scripts/start.sh builds it: preset "default", in build/.
build_preset default Bytrow

work="$(mktemp -d)"
session_remove_at_exit "$work"
screenshot_a_txt "$work"
session_display
session_window_manager

QT_QPA_PLATFORM=xcb start "$work" "$root/build/app/Bytrow"
show_rows

mkdir -p "$(dirname "$out")"
import -window "$window" -frame "$out"
echo "screenshot: $out ($(identify -format '%wx%h' "$out"))"
