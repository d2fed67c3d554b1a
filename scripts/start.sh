#!/usr/bin/env bash
# Installs what is missing, builds the program alone in build/ (preset
# "default", Release) and starts it in the current directory, where it reads
# a.txt and writes b.txt and b.bin. The tests are built by scripts/test.sh.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=lib/build.sh
. "$root/scripts/lib/build.sh"
"$root/scripts/setup.sh"
build_preset default Bytrow
exec "$root/build/app/Bytrow" "$@"
