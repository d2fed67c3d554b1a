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
# With --commands, each of the four buttons instead, beside xxd in the same
# run: "load A.txt" and "Sqve B.bin" beside `xxd -r -p a.txt`, "-->>" and
# "Save B.txt" beside `xxd -i` of the same values as bytes, each output
# written to a file. A round to lead in, then LAG_ROUNDS rounds of the four
# buttons one right after the other (warm memory), then as many with the
# window idle for LAG_COLD_S seconds before each button (cold memory); xxd
# runs LAG_ROUNDS times before the window's runs and as many after. The table
# gives, for each command, the min and median of its work and of xxd's time,
# their ratios, the longest stretch without handling events, and its peak
# memory against the text the memos then hold:
#
#   bench/lag.sh --commands [--sizes N,N...] [--plain]
#   bench/lag.sh --quick [--sizes N]
#
#   --sizes N,...  of 819200, 33554432 (100 MB of a.txt) and 134217728
#                  (400 MB); all three by default
#   --plain        only the run as it is, not the one with a screen reader
#   --quick        --commands --plain at 819,200 values (or the size given),
#                  3 rounds and 3 s pauses unless LAG_ROUNDS and LAG_COLD_S
#                  say otherwise: about a minute
#
# Installs what is missing through scripts/setup.sh desktop tests. Everything it
# starts it stops again, whatever way it ends.
#
# Environment: LAG_CAP_S (seconds a command may run before it is cut and
# shown as "> N s", default 150), LAG_QUIET_MS, LAG_CASES (see
# bench/WindowLag.cpp); with --commands, LAG_ROUNDS (default 5) and
# LAG_COLD_S (default 4).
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

# ---- The choice of runs ---------------------------------------------------------------
commands=no
plain_only=no
quick=no
sizes=(819200 33554432 134217728)
sizes_given=no
usage="usage: bench/lag.sh [--commands [--sizes N,N...] [--plain] | --quick [--sizes N]]"
while [ $# -gt 0 ]; do
  case "$1" in
    --commands) commands=yes ;;
    --plain) plain_only=yes ;;
    --quick) quick=yes ;;
    --sizes)
      [ $# -ge 2 ] || { echo "$usage" >&2; exit 2; }
      IFS=, read -r -a sizes <<<"$2"
      sizes_given=yes
      shift
      ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
  shift
done
if [ "$quick" = yes ]; then
  commands=yes
  plain_only=yes
  [ "$sizes_given" = yes ] || sizes=(819200)
  export LAG_ROUNDS="${LAG_ROUNDS:-3}" LAG_COLD_S="${LAG_COLD_S:-3}"
fi
if [ "$commands" = yes ]; then
  cases=""
  for n in "${sizes[@]}"; do
    case "$n" in
      819200 | 33554432 | 134217728) cases="$cases${cases:+,}commands-$n" ;;
      *) echo "lag: no input of $n values (819200, 33554432 or 134217728)" >&2; exit 2 ;;
    esac
  done
  export LAG_CASES="$cases" LAG_ROUNDS="${LAG_ROUNDS:-5}" LAG_COLD_S="${LAG_COLD_S:-4}"
elif [ "$sizes_given" = yes ] || [ "$plain_only" = yes ]; then
  echo "$usage" >&2
  exit 2
fi

# ---- The runs ------------------------------------------------------------------------
"$root/scripts/setup.sh" desktop tests
build_preset release window_lag make_bench_data

work="$(mktemp -d "${TMPDIR:-/tmp}/bytrow-lag-XXXXXX")"
session_remove_at_exit "$work"
session_display
session_window_manager

echo "Bytrow: events during the window's commands, $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores," \
  "$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')"
echo "X server: Xvfb $DISPLAY 1280x1024x24, window manager openbox, Qt platform xcb"
echo "Load average at start: $(cut -d' ' -f1-3 /proc/loadavg); the busiest processes then (% of a core over"
echo "each one's life so far, name):"
ps -eo pcpu=,comm= --sort=-pcpu | head -5 | sed 's/^/  /'
echo

# With --commands: the same values as the window's, as a.txt and as bytes,
# and xxd timed on them before the window's runs and again after.
# shellcheck source=timing.sh
. "$root/bench/timing.sh"
time_xxd() {
  local n
  for n in "${sizes[@]}"; do
    time_runs "$LAG_ROUNDS" "$work/xxd-r-p-$n.ns" "$work/xxd.out" xxd -r -p "$work/a-$n.txt"
    cmp -s "$work/xxd.out" "$work/values-$n.bin" || { echo "lag: xxd -r -p gives other bytes for a-$n.txt" >&2; exit 1; }
    time_runs "$LAG_ROUNDS" "$work/xxd-i-$n.ns" "$work/xxd.out" xxd -i "$work/values-$n.bin"
    rm -f "$work/xxd.out"
  done
}
if [ "$commands" = yes ]; then
  "$build/bench/make_bench_data" "$work" "${sizes[@]}"
  time_xxd
fi

status=0
echo "== Run 1: as it is (a session bus, no assistive technology)"
"$root/bench/lag.sh" --inside-session "$work" plain || status=1
echo
tsvs=("$work/plain.tsv")
if [ "$plain_only" = no ]; then
  echo "== Run 2: with a screen reader's listener on the AT-SPI bus (object:text-changed, object:text-caret-moved, focus:)"
  "$root/bench/lag.sh" --inside-session "$work" screen-reader || status=1
  echo
  tsvs+=("$work/screen-reader.tsv")
fi
if [ "$commands" = yes ]; then
  time_xxd
  rm -f "$work"/a-*.txt "$work"/values-*.bin
  for n in "${sizes[@]}"; do
    for x in r-p i; do
      awk -v x="$x" -v n="$n" '{ printf "%s\t%s\t%s\n", x, n, $1 }' "$work/xxd-$x-$n.ns"
    done
  done >"$work/xxd.tsv"
fi
echo "Load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
echo

# ---- The commands beside xxd ---------------------------------------------------------
# xxd.tsv rows: r-p | i, N, ns. The window's rows as below, the note holding
# "peak P MB, at the start S MB, the memos' text T MB".
if [ "$commands" = yes ]; then
  echo "Each command of the real window beside xxd: \"work\" from the click until the window is idle again"
  echo "(min / median of $LAG_ROUNDS rounds), \"returned\" until the button's command returned (median), xxd the"
  echo "whole process, its output to a file (min / median of $((2 * LAG_ROUNDS)) runs, half before the window's runs,"
  echo "half after), the ratios min / min and median / median, \"stretch\" the longest time without"
  echo "handling events in any round, \"peak\" the most memory the process held during the command"
  echo "against the text the memos held after it (the largest of the rounds; \"above start\": less what"
  echo "the process held before its first click). Warm: right after the command before; cold: after"
  echo "$LAG_COLD_S s of the window idle."
  awk -F'\t' '
    function sorted(list, a,    k, i, j, t) {
      k = split(list, a, " ")
      for (i = 2; i <= k; i++) { t = a[i]; for (j = i - 1; j >= 1 && a[j] + 0 > t + 0; j--) a[j + 1] = a[j]; a[j + 1] = t }
      return k
    }
    function median(a, k) { return (k % 2) ? a[(k + 1) / 2] : (a[k / 2] + a[k / 2 + 1]) / 2 }
    function fig(ms) { return ms >= 1000 ? sprintf("%.2f s", ms / 1000) : ms >= 10 ? sprintf("%.0f ms", ms) : sprintf("%.1f ms", ms) }
    function number(text, pattern,    at) {
      if (!match(text, pattern)) return -1
      at = substr(text, RSTART, RLENGTH); gsub(/[^0-9.]/, "", at); return at + 0
    }
    BEGIN {
      split("load A.txt|-->>|Save B.txt|Sqve B.bin", command, "|")
      split("r-p|i|i|r-p", reference, "|")
      split("0.25|0.15|0.05|0.25", target, "|")
      split("warm|cold", memory, "|")
    }
    FILENAME ~ /xxd\.tsv$/ { xxd[$1, $2] = xxd[$1, $2] " " $3 / 1e6; next }
    FNR == 1 { run++; name[run] = (FILENAME ~ /plain\.tsv$/) ? "as it is" : "with a screen reader listening" }
    /^#/ || $1 !~ /^each command, / { next }
    {
      n = $1; sub(/^each command, /, "", n); sub(/ values.*/, "", n); gsub(/,/, "", n)
      split($2, part, ", ")
      if (part[2] == "lead-in") next
      if (!((run, n) in hasSize)) { hasSize[run, n] = 1; size[run, ++sizes[run]] = n }
      key = run SUBSEP n SUBSEP part[1] SUBSEP part[2]
      work[key] = work[key] " " $4
      returned[key] = returned[key] " " $3
      if ($6 > stretch[key]) stretch[key] = $6
      if ($5 != "") cut[key] = 1
      if ($9 ~ /failure box|cut at/) note[++notes] = name[run] ": " $1 ", " $2 ": " $9
      peak = number($9, "peak [0-9.]+ MB"); start = number($9, "at the start [0-9.]+ MB")
      text = number($9, "text [0-9.]+ MB")
      if (text > 0) {
        if (peak / text > ratio[key]) ratio[key] = peak / text
        if ((peak - start) / text > above[key]) above[key] = (peak - start) / text
        if (peak > top[run, n]) { top[run, n] = peak; topText[run, n] = text; topStart[run, n] = start }
      }
    }
    END {
      for (r = 1; r <= run; r++) {
        printf "\n-- %s\n", name[r]
        printf "%-11s %-10s %-4s | %17s %9s | %-9s %17s | %11s %11s %6s | %7s | %5s %6s | %7s\n", "values", "command", "mem",
          "work min / median", "returned", "beside", "xxd min / median", "ratio min", "median", "target", "stretch",
          "peak", "above", "ns/val"
        for (s = 1; s <= sizes[r]; s++) {
          n = size[r, s]
          for (c = 1; c <= 4; c++) for (m = 1; m <= 2; m++) {
            key = r SUBSEP n SUBSEP command[c] SUBSEP memory[m]
            if (!(key in work)) continue
            k = sorted(work[key], w); sorted(returned[key], t); x = sorted(xxd[reference[c], n], xs)
            perValue[key] = median(w, k) * 1e6 / n
            printf "%-11s %-10s %-4s | %8s / %6s %9s | %-9s %8s / %6s | %11.3f %11.3f %6s | %7s | %5.2f %6.2f | %7.1f%s\n",
              n, command[c], memory[m], fig(w[1]), fig(median(w, k)), fig(median(t, k)), "xxd -" reference[c],
              (x ? fig(xs[1]) : "?"), (x ? fig(median(xs, x)) : "?"), (x ? w[1] / xs[1] : -1),
              (x ? median(w, k) / median(xs, x) : -1), "<= " target[c], fig(stretch[key]), ratio[key], above[key],
              perValue[key], (key in cut) ? "  (cut: see the rows)" : ""
            if (n == 819200 && median(w, k) > 20) small[++smalls] = command[c] " " memory[m] " " fig(median(w, k))
            if (stretch[key] > 50) long[++longs] = n " " command[c] " " memory[m] " " fig(stretch[key])
          }
          if (top[r, n] > 0)
            printf "%-11s peak over every command: %.0f MB, %.2fx the %.0f MB the memos then held (%.2fx above the %.0f MB at the start)\n",
              n, top[r, n], top[r, n] / topText[r, n], topText[r, n], (top[r, n] - topStart[r, n]) / topText[r, n], topStart[r, n]
        }
        for (c = 1; c <= 4; c++) for (m = 1; m <= 2; m++) {
          big = r SUBSEP 134217728 SUBSEP command[c] SUBSEP memory[m]
          mid = r SUBSEP 33554432 SUBSEP command[c] SUBSEP memory[m]
          if ((big in perValue) && (mid in perValue))
            printf "linear: %-10s %-4s the time a value at 134,217,728 values is %.2fx that at 33,554,432 (target <= 1.10)\n",
              command[c], memory[m], perValue[big] / perValue[mid]
        }
        if (smalls) { printf "At 819,200 values, work over 20 ms (median):"; for (i = 1; i <= smalls; i++) printf " %s;", small[i]; print "" }
        printf "Stretches over 50 ms:%s\n", longs ? "" : " none"
        for (i = 1; i <= longs; i++) print "  " long[i]
        smalls = longs = 0
      }
      for (i = 1; i <= notes; i++) print "  " note[i]
    }' "$work/xxd.tsv" "${tsvs[@]}" || status=1
  echo
fi

# ---- The table -----------------------------------------------------------------------
# window_lag --tsv rows: input, command, returned ms (-1: had not), work ms,
# flag ("" | ">" cut at the cap | "busy" cut by the next click | "-" not run),
# longest stretch ms, raw ms, progress boxes shown, note, and for a key the
# ms until it showed (-1: it did not, or a click).
if [ "$commands" = no ]; then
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
  }' "${tsvs[@]}" || status=1
fi

# Qt's accessibility must be off in the first run and on in the second, in
# every process, and the listener must have heard the window.
accessible() { awk -F'\t' -v name="$2" '$1 == "#info" && $2 == name { printf "%s%s in %s", sep, $3, $4; sep = ", " }' "$1"; }
echo
if [ "$plain_only" = yes ]; then
  echo "QAccessible::isActive() at the first click: $(accessible "$work/plain.tsv" accessible_at_first_click) (processes)"
  if awk -F'\t' '$1 == "#info" && $2 == "accessible_at_first_click" && $3 == "yes"' "$work/plain.tsv" | grep -q .; then
    echo "lag: accessibility was not off" >&2
    status=1
  fi
  exit "$status"
fi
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
