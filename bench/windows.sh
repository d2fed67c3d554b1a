#!/usr/bin/env bash
# The conversions benchmark built for Windows, run under wine, against the
# same benchmark built for Linux, on the same machine in the same run: the
# conversion is plain C++, and wine should add little.
#
#   bench/windows.sh [N]
#
# Builds conversions_bench in build-release/ (preset "release") and in
# build-windows/ (preset "windows"; scripts/setup-windows.sh first), runs
# both at N values (default 33,554,432: 100 MB of "a.txt"), Linux, then
# Windows, then Linux and Windows again, and prints each benchmark's median
# on both sides and their ratio against the target of 1.2.
#
# Environment: BENCH_REPETITIONS (repetitions of each benchmark in each of the
# runs, default 3), BENCH_FILTER (Google Benchmark's --benchmark_filter,
# default every benchmark).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
count="${1:-33554432}"
repetitions="${BENCH_REPETITIONS:-3}"
filter="${BENCH_FILTER:-.}"

# shellcheck source=../scripts/lib/build.sh
. "$root/scripts/lib/build.sh"
# shellcheck source=../scripts/lib/session.sh
. "$root/scripts/lib/session.sh"

"$root/scripts/setup.sh" windows
"$root/scripts/setup-windows.sh"
build_preset release conversions_bench
build_preset windows conversions_bench

data="$(mktemp -d "${TMPDIR:-/tmp}/bytrow-bench-windows-XXXXXX")"
session_remove_at_exit "$data"
export WINEPREFIX="$root/build-windows/wine"

# run SIDE ROUND: one run of one side's benchmark, its repetitions' wall
# times to $data/SIDE-ROUND.csv.
run() {
  local side="$1" round="$2" program
  local flags=(--sizes="$count" --benchmark_filter="$filter" --benchmark_repetitions="$repetitions"
    --benchmark_format=csv)
  if [ "$side" = linux ]; then
    "$root/build-release/bench/conversions_bench" "${flags[@]}" >"$data/$side-$round.csv" 2>"$data/$side.log"
  else
    program="$root/build-windows/bench/conversions_bench.exe"
    "$root/scripts/wine-run.sh" "$program" "${flags[@]}" >"$data/$side-$round.csv" 2>"$data/$side.log"
  fi || { cat "$data/$side.log" >&2; exit 1; }
}

echo "conversions_bench at $count values, $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores;" \
  "load average at start: $(cut -d' ' -f1-3 /proc/loadavg)"
for round in 1 2; do
  run linux "$round"
  run windows "$round"
done

# Medians of every repetition of both rounds, in milliseconds, one line per
# benchmark: name linux windows.
# (The Windows program ends its lines with CR LF.)
awk -F, '
  FNR == 1 { side = (FILENAME ~ /\/linux-[0-9]+\.csv$/) ? "linux" : "windows" }
  { sub(/\r$/, "") }
  $1 ~ /^"BM_/ && $1 !~ /_(mean|median|stddev|cv)"$/ {
    name = $1; gsub(/"/, "", name); sub(/\/[0-9]+\/real_time.*/, "", name); sub(/^BM_/, "", name)
    ms = $3; if ($5 == "ns") ms /= 1e6; else if ($5 == "us") ms /= 1e3; else if ($5 == "s") ms *= 1e3
    times[name, side] = times[name, side] " " ms
    if (!(name in seen)) { seen[name] = 1; order[++n] = name }
  }
  function median(list,   a, k, i, j, t) {
    k = split(list, a, " ")
    for (i = 2; i <= k; i++) { t = a[i]; for (j = i - 1; j >= 1 && a[j] > t; j--) a[j + 1] = a[j]; a[j + 1] = t }
    return (k % 2) ? a[(k + 1) / 2] : (a[k / 2] + a[k / 2 + 1]) / 2
  }
  END {
    printf "%-36s %12s %12s %7s\n", "benchmark", "Linux ms", "Windows ms", "ratio"
    worst = 0
    for (i = 1; i <= n; i++) {
      l = median(times[order[i], "linux"]); w = median(times[order[i], "windows"])
      r = w / l; if (r > worst) worst = r
      printf "%-36s %12.1f %12.1f %7.2f\n", order[i], l, w, r
    }
    printf "largest ratio %.2f: %s (target <= 1.2)\n", worst, (worst <= 1.2) ? "met" : "NOT MET"
    exit (worst <= 1.2) ? 0 : 1
  }' "$data"/linux-*.csv "$data"/windows-*.csv
