#!/usr/bin/env bash
# How long the real window goes without handling its events during each
# command, the way people run it: on an X server (Xvfb) with a window manager
# (openbox), once as it is and once with an accessibility client listening on
# the AT-SPI bus, as a screen reader does. Builds bench/window_lag in Release
# (build-release/, the "release" preset), runs it in both ways and prints one
# table with the two runs side by side.
#
#   bench/lag.sh
#
# Installs what is missing through scripts/setup.sh desktop tests. Everything it
# starts it stops again, whatever way it ends.
#
# Environment: LAG_CAP_S (seconds a command may run before it is cut and
# shown as "> N s", default 150), LAG_QUIET_MS, LAG_CASES (see
# bench/WindowLag.cpp).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-release"
lag="$build/bench/window_lag"

# shellcheck source=../scripts/lib/build.sh
. "$root/scripts/lib/build.sh"
# shellcheck source=../scripts/lib/session.sh
. "$root/scripts/lib/session.sh"

# ---- Inside a D-Bus session ----------------------------------------------------------
# bench/lag.sh --inside-session DIR plain|screen-reader, run below, so each
# run has a session bus of its own, as on a desktop.
#   plain          window_lag as it is: Qt asks the session bus whether an
#                  assistive technology is on, and none is.
#   screen-reader  the accessibility bus up, the listener registered, Qt's
#                  accessibility on; the listener's counts go to
#                  DIR/listener.txt.
if [ "${1:-}" = "--inside-session" ]; then
  dir="$2"
  session_dbus
  if [ "$3" = plain ]; then
    session_run env -u QT_LINUX_ACCESSIBILITY_ALWAYS_ON -u QT_ACCESSIBILITY QT_QPA_PLATFORM=xcb \
      "$lag" --tsv "$dir/plain.tsv"
    exit
  fi
  session_a11y_bus
  # The system's python3, which has pyatspi, whatever python3 comes first in PATH.
  /usr/bin/python3 "$root/bench/atspi_listener.py" "$dir/listener-ready" >"$dir/listener.txt" 2>"$dir/listener.err" &
  listener=$!
  session_keep "$listener"
  session_wait_until test -e "$dir/listener-ready" ||
    { echo "lag: the accessibility listener did not start" >&2; cat "$dir/listener.err" >&2; exit 1; }
  status=0
  QT_ACCESSIBILITY=1 QT_QPA_PLATFORM=xcb session_run "$lag" --tsv "$dir/screen-reader.tsv" || status=$?
  # The listener prints its counts when it is stopped.
  kill -TERM "$listener"
  wait "$listener" || true
  exit "$status"
fi

# ---- The two runs --------------------------------------------------------------------
"$root/scripts/setup.sh" desktop tests
build_preset release window_lag

work="$(mktemp -d "${TMPDIR:-/tmp}/bytrow-lag-XXXXXX")"
session_remove_at_exit "$work"
session_display
session_window_manager

echo "Bytrow: events during the window's commands, $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores," \
  "$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')"
echo "X server: Xvfb $DISPLAY 1280x1024x24, window manager openbox, Qt platform xcb"
echo

status=0
echo "== Run 1: as it is (a session bus, no assistive technology)"
"$root/bench/lag.sh" --inside-session "$work" plain || status=1
echo
echo "== Run 2: with a screen reader's listener on the AT-SPI bus (object:text-changed, object:text-caret-moved, focus:)"
"$root/bench/lag.sh" --inside-session "$work" screen-reader || status=1
echo

# ---- The table -----------------------------------------------------------------------
# window_lag --tsv rows: input, command, returned ms (-1: had not), work ms,
# flag ("" | ">" cut at the cap | "busy" cut by the next click | "-" not run),
# longest stretch ms, raw ms, progress boxes shown, note, and for a key the
# ms until it showed (-1: it did not, or a click).
echo "Both runs: a real TForm1, each button clicked once; \"returned\": click until the command returned,"
echo "\"work\": click until the window is idle again (the memo's idle work included), \"stretch\": the longest"
echo "time without handling events, \"progress\": whether a progress box showed. \"key in the middle\": \"x\""
echo "typed in the middle of the long line after its load, \"shown\": from the key until the memo was painted"
echo "with it and the window looked at its events again (target <= 50 ms)."
awk -F'\t' '
  function fig(ms, flag) {
    if (flag == "-") return "-"
    if (flag == ">") return sprintf("> %.0f s", ms / 1000)
    return (ms >= 1000) ? sprintf("%.2f s", ms / 1000) : sprintf("%.0f ms", ms)
  }
  function cells(row,    f, n, at, ret, work, stretch, prog, shown) {
    if (row == "") return sprintf("%9s %9s %10s %5s %7s", "?", "?", "?", "?", "?")
    n = split(row, f, "\t")
    at = (f[5] == ">" || f[5] == "busy") ? ">=" : ""
    ret = (f[5] == "-") ? "-" : (f[3] < 0 ? "no" : fig(f[3], ""))
    work = (f[5] == "busy") ? ">=" fig(f[4], "") : fig(f[4], f[5])
    stretch = (f[5] == "-") ? "-" : at fig(f[6], "")
    prog = (f[5] == "-") ? "-" : (f[8] == 0 ? "no" : "yes")
    shown = (f[2] != "key in the middle" || f[5] == "-") ? "-" : (f[10] < 0 ? "no" : fig(f[10], ""))
    return sprintf("%9s %9s %10s %5s %7s", ret, work, stretch, prog, shown)
  }
  FNR == 1 { file++ }
  /^#/ { next }
  {
    key = $1 SUBSEP $2
    if (!(key in seen)) { seen[key] = 1; order[++count] = key }
    row[file, key] = $0
    run = (file == 1 ? "as it is" : "screen reader")
    if ($9 != "") note[++notes] = run ": " $1 ", " $2 ": " $9
    if ($5 != "-" && $6 > 50) over[++overs] = run ": " $1 ", " $2 ": longest stretch " fig($6, "")
    if ($2 == "key in the middle" && $5 != "-" && ($10 < 0 || $10 > 50))
      over[++overs] = run ": " $1 ", " $2 ": shown " ($10 < 0 ? "never" : "after " fig($10, ""))
  }
  END {
    printf "%-40s %-18s | %-44s | %-44s\n", "", "", "as it is", "with a screen reader listening"
    printf "%-40s %-18s | %9s %9s %10s %5s %7s | %9s %9s %10s %5s %7s\n", "input", "command",
      "returned", "work", "stretch", "prog.", "shown", "returned", "work", "stretch", "prog.", "shown"
    for (i = 1; i <= count; i++) {
      split(order[i], k, SUBSEP)
      printf "%-40s %-18s | %s | %s\n", k[1], k[2], cells(row[1, order[i]]), cells(row[2, order[i]])
    }
    for (i = 1; i <= notes; i++) print "  " note[i]
    printf "Over 50 ms (a stretch without handling events, a key until it shows):%s\n", (overs ? "" : " none")
    for (i = 1; i <= overs; i++) print "  " over[i]
  }' "$work/plain.tsv" "$work/screen-reader.tsv" || status=1

# Qt's accessibility must be off in the first run and on in the second, in
# every process, and the listener must have heard the window.
accessible() { awk -F'\t' -v name="$2" '$1 == "#info" && $2 == name { printf "%s%s in %s", sep, $3, $4; sep = ", " }' "$1"; }
echo
echo "QAccessible::isActive() at the first click: as it is: $(accessible "$work/plain.tsv" accessible_at_first_click);" \
  "with the listener: $(accessible "$work/screen-reader.tsv" accessible_at_first_click) (processes)"
if awk -F'\t' '$1 == "#info" && $2 == "accessible_at_first_click" && $3 == "yes"' "$work/plain.tsv" | grep -q . ||
   awk -F'\t' '$1 == "#info" && $2 == "accessible_at_first_click" && $3 != "yes"' "$work/screen-reader.tsv" | grep -q .; then
  echo "lag: accessibility was not off in the first run and on in the second" >&2
  status=1
fi
echo "The listener received (events by type, and the characters of text the text-changed events carried):"
sed 's/^/  /' "$work/listener.txt"
total=$(awk '$1 == "events_total" { print $2 }' "$work/listener.txt")
if [ "${total:-0}" -eq 0 ]; then
  echo "lag: the accessibility listener received no events" >&2
  status=1
fi
exit "$status"
