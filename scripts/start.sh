#!/usr/bin/env bash
# Installs what is missing, builds Bytrow in build/ and starts it in the
# current directory (where it reads a.txt and writes b.txt and b.bin).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build"
exec "$root/build/app/Bytrow" "$@"
