# shellcheck shell=bash
# Configures and builds the presets of CMakePresets.json, from the checkout
# this file is in, whatever the caller's directory. Sourced by the scripts
# and benchmarks that build:
#
#   . "$root/scripts/lib/build.sh"
#
#   build_configure PRESET          configures the preset's folder: the first
#                                   time in full, after that in half a second
#                                   (CMake keeps the folder's cache and
#                                   writes only what changed, the preset's
#                                   settings included); shows CMake's output
#                                   only when something is wrong
#   build_preset PRESET [TARGET...] configures it, then builds the targets
#                                   (every target when none is named)
build_source="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

build_configure() {
  (cd "$build_source" && cmake --preset "$1" >/dev/null)
}

build_preset() {
  local preset="$1" targets=()
  shift
  [ $# -eq 0 ] || targets=(--target "$@")
  build_configure "$preset"
  (cd "$build_source" && cmake --build --preset "$preset" "${targets[@]}")
}
