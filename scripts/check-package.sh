#!/usr/bin/env bash
# Checks the Debian package CPack made (cmake --build --preset default
# --target package) without installing it on this machine:
#
#   scripts/check-package.sh build/bytrow_VERSION_ARCH.deb
#
# - its control file states the libraries the program needs (dpkg-shlibdeps
#   ran), and apt finds every one of them: the package installs here
#   (apt-get install --simulate);
# - it holds the program, its desktop entry and its icons where a desktop
#   finds them;
# - the program unpacked from it (dpkg -x) starts on a virtual X display with
#   a window manager, shows its window captioned "Bytrow" and ends with status
#   0 when the window is closed (Alt+F4).
# Runs in a session of scripts/a11y-session.sh; everything it starts it stops.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ "${1:-}" != "--on-display" ]; then
  exec "$root/scripts/a11y-session.sh" --window-manager "$0" --on-display "$@"
fi
shift
[ $# -eq 1 ] || { echo "usage: check-package.sh PACKAGE.deb" >&2; exit 2; }
package="$(realpath "$1")"

work="$(mktemp -d "${TMPDIR:-/tmp}/bytrow-package-XXXXXX")"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=window-checks.sh
. "$root/scripts/window-checks.sh"

depends="$(dpkg-deb --field "$package" Depends)"
echo "Depends: $depends"
for library in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 libc6; do
  grep -q "\\b$library\\b" <<<"$depends" || fail "the package does not depend on $library"
done
apt-get install --simulate --quiet=2 "$package" >"$work/apt.txt" 2>&1 ||
  { cat "$work/apt.txt" >&2; fail "apt would not install the package"; }

contents="$(dpkg-deb --contents "$package" | awk '{ print $6 }')"
for file in ./usr/bin/Bytrow ./usr/share/applications/bytrow.desktop \
  ./usr/share/icons/hicolor/scalable/apps/bytrow.svg ./usr/share/icons/hicolor/64x64/apps/bytrow.png; do
  grep -qx "$file" <<<"$contents" || fail "the package has no $file"
done

dpkg-deb --extract "$package" "$work/root"
mkdir "$work/run"
QT_QPA_PLATFORM=xcb start "$work/run" "$work/root/usr/bin/Bytrow"
echo "the packaged program showed its window $shown_ms ms after the start"
close_window
echo "the packaged program installs, starts and ends"
