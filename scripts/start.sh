#!/usr/bin/env bash
# Installs what is missing, builds the program alone in build/ (preset
# "default", Release) and starts it in the current directory, where it reads
# a.txt and writes b.txt and b.bin. The tests are built by scripts/test.sh.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
(
  cd "$root"
  cmake --preset default >/dev/null
  cmake --build --preset default --target Bytrow
)
exec "$root/build/app/Bytrow" "$@"
