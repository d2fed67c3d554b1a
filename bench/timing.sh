# shellcheck shell=bash
# Sourced by bench/run.sh and bench/lag.sh: the wall time of an outside
# command (xxd), run as a shell runs it, its output written to a file.

# time_runs RUNS TIMES OUT COMMAND...: runs COMMAND RUNS times, its output to
# OUT each time, and adds each run's wall time in nanoseconds to the file
# TIMES, one a line.
time_runs() {
  local runs="$1" times="$2" out="$3" i t0 t1
  shift 3
  for ((i = 0; i < runs; ++i)); do
    t0=$(date +%s%N)
    "$@" >"$out"
    t1=$(date +%s%N)
    echo $((t1 - t0)) >>"$times"
  done
}
