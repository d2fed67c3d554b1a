#!/usr/bin/env bash
# Builds the benchmarks in Release (build-release/, the "release" preset), runs
# them (the conversions, the text model alone, the window), and times xxd on
# the same data in the same run as the outside reference:
#   xxd -r -p a.txt       hex text to bytes, against SplitSourceText + BuildByteImage
#   xxd -i values.bin     bytes to C literals, against BuildLiteralRows
# Prints the medians, the xxd times and the ratios against the targets. Last,
# with the window built, bench/lag.sh measures how long the window goes
# without handling its events on a real X display, with and without a screen
# reader's listener (it installs the desktop tools when they are missing, and
# takes a few minutes).
#
#   bench/run.sh
#
# Environment: BENCH_REPETITIONS (repetitions of each benchmark, default 5),
# XXD_RUNS (runs of each xxd command before the benchmarks, and
# again after them, default 5), BENCH_LAG=0 (leaves bench/lag.sh out).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-release"
repetitions="${BENCH_REPETITIONS:-5}"
xxd_runs="${XXD_RUNS:-5}"
sizes=(819200 8388608)
# shellcheck source=../scripts/lib/build.sh
. "$root/scripts/lib/build.sh"
# shellcheck source=../scripts/lib/session.sh
. "$root/scripts/lib/session.sh"

"$root/scripts/setup.sh" tests
cd "$root"
build_configure release
targets=(conversions_bench textmodel_bench make_bench_data)
# window_bench comes with the window (BYTROW_BUILD_APP). The list is read
# whole first: grep -q stops reading at the first match, and ninja, writing
# into the closed pipe, would fail the test under pipefail.
build_targets="$(ninja -C "$build" -t targets all)"
window_bench=no
if grep -q '^window_bench:' <<<"$build_targets"; then
  window_bench=yes
  targets+=(window_bench)
  # The window's sizes too, 33,554,432 values being 100 MB of "a.txt".
  sizes=(819200 3276800 8388608 33554432)
fi
build_preset release "${targets[@]}"

data="$(mktemp -d "${TMPDIR:-/tmp}/bytrow-bench-XXXXXX")"
session_remove_at_exit "$data"
# a-N.txt: N random values, "XX " each, 16 to a line, CR LF after each line;
# values-N.bin: the same values as bytes. The conversions benchmark makes the
# very same data from the same seed.
"$build/bench/make_bench_data" "$data" "${sizes[@]}"

# Median in milliseconds of the wall times (nanoseconds, one a line) in a file.
median_ms() {
  sort -n "$1" | awk '{ t[NR] = $1 } END {
    m = (NR % 2) ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2
    printf "%.2f", m / 1e6 }'
}

# time_command NAME COMMAND...: runs COMMAND (output to $data/out) $xxd_runs
# times and adds the wall times to $data/NAME.ns.
# shellcheck source=timing.sh
. "$root/bench/timing.sh"
time_command() {
  local name="$1"
  shift
  time_runs "$xxd_runs" "$data/$name.ns" "$data/out" "$@"
}

# The xxd commands run before the benchmarks and again after them, so a
# change in the machine's load during the run weighs on both sides alike.
time_xxd() {
  local n
  for n in "${sizes[@]}"; do
    time_command "xxd-r-p-$n" xxd -r -p "$data/a-$n.txt"
    cmp -s "$data/out" "$data/values-$n.bin" || { echo "xxd -r -p gives other bytes for a-$n.txt" >&2; exit 1; }
    time_command "xxd-i-$n" xxd -i "$data/values-$n.bin"
  done
}

echo "Bytrow benchmarks, $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores," \
  "$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')"
echo "load average at start: $(cut -d' ' -f1-3 /proc/loadavg)"
echo

time_xxd

# ---- Conversions ----------------------------------------------------------------
if ! "$build/bench/conversions_bench" \
  --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true \
  --benchmark_out="$data/conversions.csv" --benchmark_out_format=csv >"$data/conversions.txt" 2>&1; then
  cat "$data/conversions.txt" >&2
  exit 1
fi

time_xxd
declare -A xxd_r xxd_i
: >"$data/xxd.txt"
for n in "${sizes[@]}"; do
  xxd_r[$n]=$(median_ms "$data/xxd-r-p-$n.ns")
  xxd_i[$n]=$(median_ms "$data/xxd-i-$n.ns")
  printf 'xxd-r-p %s %s\nxxd-i %s %s\n' "$n" "${xxd_r[$n]}" "$n" "${xxd_i[$n]}" >>"$data/xxd.txt"
done

# name N median-ms bytes-per-second, one line per benchmark and size. A single
# repetition has no aggregates: its one run stands for the median.
rows_of_medians='^"BM_.*_median"'
[ "$repetitions" -gt 1 ] || rows_of_medians='^"BM_[^"]*/real_time"'
grep "$rows_of_medians" "$data/conversions.csv" \
  | awk -F, '{ gsub(/"/, "", $1); split($1, part, "/"); sub(/^BM_/, "", part[1])
               print part[1], part[2], $3, $6 }' >"$data/medians.txt"

median_of() { awk -v b="$1" -v n="$2" '$1 == b && $2 == n { print $3 }' "$data/medians.txt"; }

echo "Conversions: medians of $repetitions repetitions, wall time, bytes of input per second"
printf '%-38s %10s %12s %12s\n' benchmark N "median ms" "MB/s"
awk '{ printf "%-38s %10s %12.2f %12.1f\n", $1, $2, $3, $4 / 1e6 }' "$data/medians.txt"
echo
echo "Outside reference: xxd, whole process, median of $((2 * xxd_runs)) runs (half before the benchmarks, half after)"
printf '%-38s %10s %12s\n' command N "median ms"
for n in "${sizes[@]}"; do
  printf '%-38s %10s %12s\n' "xxd -r -p a.txt (hex text to bytes)" "$n" "${xxd_r[$n]}"
  printf '%-38s %10s %12s\n' "xxd -i values.bin (bytes to C)" "$n" "${xxd_i[$n]}"
done
echo

# ---- Text model ------------------------------------------------------------------
# The model alone: places in a 20 MB row, Ctrl+A and Delete on 134 MB with its
# Undo and Redo, 100 MB of rows appended, five rounds of loads (resident
# memory after each). Its own table, as Google Benchmark prints it.
echo "Text model (textmodel_bench)"
if ! "$build/bench/textmodel_bench" --benchmark_counters_tabular=true; then
  status_model=1
fi
echo

# ---- Targets --------------------------------------------------------------------
status=${status_model:-0}
# label ours reference [limit]: prints ours / reference, and against the
# limit when there is one (returns 1 when it is not met).
ratio_line() {
  awk -v l="$1" -v a="$2" -v b="$3" -v lim="${4:-}" 'BEGIN {
    r = a / b
    verdict = (lim == "") ? "(for scale)" : sprintf("(target <= %.2f) %s", lim, (r <= lim) ? "met" : "NOT MET")
    printf "%-58s %8.2f / %8.2f ms = %5.2f %s\n", l, a, b, r, verdict
    exit (lim == "" || r <= lim) ? 0 : 1 }'
}
echo "Ratios (ours / xxd); the targets bind at 819,200 values"
for n in 819200 8388608; do
  limit_split="" limit_rows=""
  [ "$n" = 819200 ] && { limit_split=0.50; limit_rows=1.00; }
  ratio_line "SplitSourceText + BuildByteImage vs xxd -r -p, N=$n" \
    "$(median_of SplitSourceTextAndBuildByteImage "$n")" "${xxd_r[$n]}" "$limit_split" || status=1
  ratio_line "BuildLiteralRows vs xxd -i, N=$n" \
    "$(median_of BuildLiteralRows "$n")" "${xxd_i[$n]}" "$limit_rows" || status=1
done

# ---- Window ---------------------------------------------------------------------
# window_bench runs under the offscreen platform, finds the data in
# BYTROW_BENCH_DATA (a-N.txt and values-N.bin for N = 819200, 3276800,
# 33554432) and the xxd medians in BYTROW_BENCH_DATA/xxd.txt (lines
# "xxd-r-p N ms" and "xxd-i N ms"), and prints its own table: command, N,
# time, floor, ratio, peak memory, and the figures for 33,554,432 values
# beside xxd's.
echo
if [ "$window_bench" = yes ]; then
  echo "Window"
  QT_QPA_PLATFORM=offscreen BYTROW_BENCH_DATA="$data" "$build/bench/window_bench" || status=1
else
  echo "Window: not measured, build-release/ is configured without the app (BYTROW_BUILD_APP=OFF)"
fi

# ---- The window on a real display ------------------------------------------------
echo
if [ "$window_bench" != yes ]; then
  echo "Window on a real display: not measured without the app"
elif [ "${BENCH_LAG:-1}" = 0 ]; then
  echo "Window on a real display: left out (BENCH_LAG=0); bench/lag.sh measures it"
else
  "$root/bench/lag.sh" || status=1
fi

exit "$status"
