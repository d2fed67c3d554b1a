#!/usr/bin/env bash
# Installs what is missing, then runs every check, each in its own build
# directory (see CMakePresets.json):
#   test  builds everything in build-test/ and runs every test;
#   asan  builds everything with AddressSanitizer and UndefinedBehaviorSanitizer
#         in build-asan/ and runs every test there, window tests included;
#   fuzz  builds the fuzz targets in build-fuzz/ and runs each one for
#         BYTROW_FUZZ_SECONDS seconds (default 30), see fuzz/run.sh.
# Usage: scripts/test.sh [STAGE...]   (default: test asan fuzz)
# The first failure stops the run with a non-zero status. The time of each
# stage is printed at the end.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
cd "$root"

stages=("$@")
[ ${#stages[@]} -eq 0 ] && stages=(test asan fuzz)

build_and_test() {
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1"
  ctest --preset "$1"
}

times=()
for stage in "${stages[@]}"; do
  echo "== $stage"
  start=$SECONDS
  case "$stage" in
    test | asan) build_and_test "$stage" ;;
    fuzz) "$root/fuzz/run.sh" "${BYTROW_FUZZ_SECONDS:-30}" ;;
    *)
      echo "test.sh: unknown stage '$stage' (test, asan, fuzz)" >&2
      exit 2
      ;;
  esac
  times+=(" $stage $((SECONDS - start)) s")
  echo "== $stage passed in $((SECONDS - start)) s"
done

(IFS=','; echo "== all passed:${times[*]}")
