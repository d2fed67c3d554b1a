#!/usr/bin/env bash
# Builds the fuzz targets (preset "fuzz", in build-fuzz/) and runs each one for
# a bounded time, starting from a copy of its seed corpus in fuzz/corpus/, so
# the repository is not filled with the inputs a run finds.
#
# Usage: fuzz/run.sh [SECONDS_PER_TARGET] [TARGET...]
#   SECONDS_PER_TARGET  default 30
#   TARGET              default: every target with a directory in fuzz/corpus/
#
# A crash, a sanitizer report, a hang or a violated property fails the run; the
# input that did it is printed and kept in build-fuzz/crashes/<target>/. Keep it
# as a regression case by copying it into fuzz/corpus/<target>/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=../scripts/lib/build.sh
. "$root/scripts/lib/build.sh"
# shellcheck source=../scripts/lib/session.sh
. "$root/scripts/lib/session.sh"

seconds="${1:-30}"
[ $# -gt 0 ] && shift
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: fuzz/run.sh [SECONDS_PER_TARGET] [TARGET...]" >&2
  exit 2
fi

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for dir in "$root"/fuzz/corpus/*/; do
    targets+=("$(basename "$dir")")
  done
fi

build_preset fuzz "${targets[@]}"

# A memory file system where there is one: the file-loading target writes and
# reads a file on every input, which a disk file system slows down tenfold.
base="${TMPDIR:-/tmp}"
[ -d /dev/shm ] && [ -w /dev/shm ] && base=/dev/shm
work="$(mktemp -d "$base/bytrow-fuzz.XXXXXX")"
session_remove_at_exit "$work"

# A small quarantine keeps freed memory in reuse, so a target that allocates
# large buffers per input is not slowed down by fresh pages.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=16"

failed=()
for target in "${targets[@]}"; do
  binary="$root/build-fuzz/fuzz/$target"
  dir="$work/$target"
  mkdir -p "$dir/corpus" "$dir/artifacts" "$dir/tmp"
  cp -R "$root/fuzz/corpus/$target/." "$dir/corpus/"
  seeds=$(find "$dir/corpus" -type f | wc -l)

  status=0
  # TMPDIR: the file-loading target writes its scratch file there.
  TMPDIR="$dir/tmp" "$binary" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
    -print_final_stats=1 -artifact_prefix="$dir/artifacts/" \
    "$dir/corpus" >"$dir/log" 2>&1 || status=$?

  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log" | tail -n 1)
  found=$(find "$dir/corpus" -type f | wc -l)
  if [ "$status" -eq 0 ] && [ -z "$(ls -A "$dir/artifacts")" ]; then
    echo "fuzz: $target: ${runs:-?} runs in ${seconds}s, corpus $seeds -> $found inputs, no fault"
    continue
  fi

  failed+=("$target")
  echo "fuzz: $target: FAILED (exit $status)" >&2
  tail -n 60 "$dir/log" >&2
  keep="$root/build-fuzz/crashes/$target"
  mkdir -p "$keep"
  for input in "$dir"/artifacts/*; do
    [ -f "$input" ] || continue
    cp "$input" "$keep/"
    echo "fuzz: $target: failing input $keep/$(basename "$input") ($(stat -c %s "$input") bytes):" >&2
    xxd "$input" | head -n 40 >&2
  done
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: faults found in: ${failed[*]}" >&2
  exit 1
fi
