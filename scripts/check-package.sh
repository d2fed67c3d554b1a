#!/usr/bin/env bash
# Checks the Debian package CPack made (cmake --build --preset default
# --target package), as Debian and a new user would:
#
#   scripts/check-package.sh build/bytrow_VERSION_ARCH.deb DRIVER.so
#
# - lintian finds no error and no warning in it (and shows any tag of the
#   lower kinds, info, pedantic and experimental: today there is none);
#   desktop-file-validate passes its desktop entry and appstreamcli validate
#   its AppStream metadata;
# - its control file states the libraries the program needs (dpkg-shlibdeps
#   ran), and it holds the program, its desktop entry, its icons, its
#   metadata and its manual page where a desktop and man find them;
# - it installs with `apt install ./PACKAGE.deb` (no recommended packages)
#   into a clean Debian 12 that has nothing but its minimal base
#   (scripts/clean-root.sh, copied for each run; the .debs apt fetches are
#   kept beside it), and there the installed program, with no display but Qt's
#   offscreen platform, does its four commands on an a.txt, driven by
#   DRIVER.so (tests/package), and writes b.txt and b.bin byte for byte; a
#   library missing from the dependencies fails this; every link of the
#   installed README finds its file; `apt purge` leaves none of its files;
# - the program unpacked from it (dpkg -x) does the same four commands as a
#   Wayland client of weston (its headless back end, no X display);
# - the program unpacked from it starts on a virtual X display with
#   a window manager, shows its window captioned "Bytrow" and ends with status
#   0 when the window is closed (Alt+F4).
# Runs on a virtual X display of its own with openbox and the accessibility
# bus (scripts/lib/session.sh); everything it starts it stops, everything it
# mounts it unmounts. Needs root (chroot) and scripts/setup.sh package
# desktop wayland.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
[ $# -eq 2 ] || { echo "usage: check-package.sh PACKAGE.deb DRIVER.so" >&2; exit 2; }
package="$(realpath "$1")"
driver="$(realpath "$2")"
[ "$(id -u)" -eq 0 ] || { echo "check-package.sh: needs root, to make and enter the clean Debian 12 (chroot)" >&2; exit 1; }

# shellcheck source=lib/session.sh
. "$root/scripts/lib/session.sh"
# shellcheck source=lib/window-checks.sh
. "$root/scripts/lib/window-checks.sh"
session_desktop
# The folder stays where something in it is still mounted: the cache of
# .debs is.
work="$(mktemp -d "${TMPDIR:-/var/tmp}/bytrow-package-XXXXXX")"
session_remove_at_exit "$work"
# bind PLACE TARGET: PLACE mounted at TARGET until the end.
unmount() { umount "$1" 2>/dev/null || umount -l "$1"; }
bind() {
  mount --bind "$1" "$2"
  session_at_exit unmount "$2"
}

# ---- Debian's checks -------------------------------------------------------
status=0
lintian --display-info --pedantic --display-experimental --fail-on error,warning "$package" >"$work/lintian.txt" 2>&1 || status=$?
grep -v 'running with root privileges' "$work/lintian.txt" || true
[ "$status" -eq 0 ] || fail "lintian finds errors or warnings in the package"
echo "lintian: no error, no warning"
dpkg-deb --extract "$package" "$work/unpacked"
desktop-file-validate "$work/unpacked/usr/share/applications/io.github.bytrow.Bytrow.desktop" ||
  fail "desktop-file-validate refuses the desktop entry"
appstreamcli validate --no-net "$work/unpacked/usr/share/metainfo/io.github.bytrow.Bytrow.metainfo.xml" ||
  fail "appstreamcli refuses the AppStream metadata"

depends="$(dpkg-deb --field "$package" Depends)"
echo "Depends: $depends"
for library in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 libc6; do
  grep -q "\\b$library\\b" <<<"$depends" || fail "the package does not depend on $library"
done
contents="$(dpkg-deb --contents "$package" | awk '{ print $6 }')"
for file in ./usr/bin/Bytrow ./usr/share/applications/io.github.bytrow.Bytrow.desktop \
  ./usr/share/metainfo/io.github.bytrow.Bytrow.metainfo.xml ./usr/share/man/man1/Bytrow.1.gz \
  ./usr/share/icons/hicolor/scalable/apps/bytrow.svg ./usr/share/icons/hicolor/64x64/apps/bytrow.png \
  ./usr/share/doc/bytrow/copyright ./usr/share/doc/bytrow/changelog.gz; do
  grep -qx "$file" <<<"$contents" || fail "the package has no $file"
done
if ! man --warnings -l "$work/unpacked/usr/share/man/man1/Bytrow.1.gz" >/dev/null 2>"$work/man.txt" ||
  [ -s "$work/man.txt" ]; then
  cat "$work/man.txt" >&2
  fail "man finds faults in Bytrow(1)"
fi

# ---- Installed into a clean Debian 12 --------------------------------------
clean="$("$root/scripts/clean-root.sh")"
system="$work/system"
start=$SECONDS
cp -a "$clean" "$system"
debs="$(dirname "$clean")/bookworm-debs"
mkdir -p "$debs"
# One check at a time uses the cache of .debs (apt locks it): another run of
# the stage on the machine waits here.
exec {debs_lock}>"$debs.lock"
flock "$debs_lock"
for place in dev proc; do
  bind "/$place" "$system/$place"
done
bind "$debs" "$system/var/cache/apt/archives"
in_system() {
  chroot "$system" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"
}
cp "$package" "$system/tmp/"
in_system apt-get update -qq
in_system apt-get install -y -q --no-install-recommends "/tmp/${package##*/}" >"$work/apt.txt" 2>&1 ||
  { cat "$work/apt.txt" >&2; fail "apt does not install the package into a clean Debian 12"; }
grep -E 'newly installed|^Need to get|^After this' "$work/apt.txt" || true
echo "installed into a clean Debian 12 in $((SECONDS - start)) s"

# The a.txt of a run of the four commands, and what they must write from it.
a_txt='55 8B EC 83 EC 18 53 56 57 8B 7D 08 85 FF 74 2D 8b '
printf '0x55,0x8B,0xEC,0x83,0xEC,0x18,0x53,0x56,0x57,0x8B,0x7D,0x08,0x85,0xFF,0x74,0x2D,\r\n0x8b,\r\n' >"$work/b.txt"
printf '\x55\x8B\xEC\x83\xEC\x18\x53\x56\x57\x8B\x7D\x08\x85\xFF\x74\x2D\x8B' >"$work/b.bin"
# Checks a run of the driven program: its status $1, its output in $2, the
# files it wrote in the folder $3; $4 says where it ran.
check_four_commands() {
  grep -E '^(click|box):' "$2" || true
  [ "$1" -eq 0 ] || { cat "$2" >&2; fail "$4: the program ended with status $1"; }
  grep -qx 'box: ok' "$2" || { cat "$2" >&2; fail "$4: \"Sqve B.bin\" did not say \"ok\""; }
  local file
  for file in b.txt b.bin; do
    cmp "$work/$file" "$3/$file" || fail "$4: the program's $file is not the one expected"
  done
  echo "$4: the program did its four commands and wrote b.txt and b.bin byte for byte"
}

mkdir "$system/root/run"
printf '%s' "$a_txt" >"$system/root/run/a.txt"
cp "$driver" "$system/tmp/driver.so"
status=0
in_system QT_QPA_PLATFORM=offscreen LD_PRELOAD=/tmp/driver.so /bin/sh -c 'cd /root/run && exec Bytrow' \
  >"$work/run.txt" 2>&1 || status=$?
check_four_commands "$status" "$work/run.txt" "$system/root/run" "installed in a clean Debian 12"

# Every link of the installed README (docs/..., LICENSE) finds its file.
docdir="$system/usr/share/doc/bytrow"
links=0
while read -r link; do
  links=$((links + 1))
  target="$docdir/$link"
  # A link to Debian's common licences resolves inside the clean system.
  [ -L "$target" ] && target="$(dirname "$target")/$(readlink "$target")"
  [ -e "$target" ] || fail "the installed README links to $link, which is not installed"
done < <(grep -o '](\([^)#:]*\))' "$docdir/README.md" | sed 's/^](//; s/)$//' | sort -u)
echo "all $links files the installed README links to are there"

in_system dpkg-query -L bytrow | sort -r >"$work/files.txt"
in_system apt-get purge -y -q bytrow >"$work/purge.txt" 2>&1 || { cat "$work/purge.txt" >&2; fail "apt purge failed"; }
while read -r file; do
  [ -d "$system$file" ] || [ ! -e "$system$file" ] || fail "apt purge left $file"
done <"$work/files.txt"
[ ! -e "$docdir" ] || fail "apt purge left $docdir"
echo "apt purge leaves none of the package's files"

# ---- On a Wayland compositor ------------------------------------------------
# The unpacked program as a Wayland client of weston's headless back end,
# with no X display to fall back on.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
weston --backend=headless-backend.so --socket=bytrow-check --idle-time=0 >"$work/weston.txt" 2>&1 &
session_keep $!
session_wait_until test -S "$XDG_RUNTIME_DIR/bytrow-check" || { cat "$work/weston.txt" >&2; fail "weston did not start"; }
mkdir "$work/wayland"
printf '%s' "$a_txt" >"$work/wayland/a.txt"
status=0
(cd "$work/wayland" && env -u DISPLAY WAYLAND_DISPLAY=bytrow-check QT_QPA_PLATFORM=wayland LD_PRELOAD="$driver" \
  "$work/unpacked/usr/bin/Bytrow") >"$work/wayland.txt" 2>&1 || status=$?
check_four_commands "$status" "$work/wayland.txt" "$work/wayland" "on Wayland (weston)"
unset XDG_RUNTIME_DIR

# ---- On this machine's virtual X display -----------------------------------
mkdir "$work/run"
QT_QPA_PLATFORM=xcb start "$work/run" "$work/unpacked/usr/bin/Bytrow"
echo "the packaged program showed its window $shown_ms ms after the start"
close_window
echo "the packaged program installs, starts and ends"
