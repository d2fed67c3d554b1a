#!/usr/bin/env bash
# Runs a command (the Windows tests under wine) with two places the Windows
# file tests need and wine cannot make of itself:
#
#   scripts/wine-drives.sh COMMAND [ARG...]
#
# - a drive of a megabyte, T:, on a tmpfs of that size (BYTROW_SMALL_DRIVE),
#   where a save runs out of room;
# - a directory that takes no new file while its b.bin may be written
#   (BYTROW_NO_NEW_FILES_DIR): on a small ext2 disk, marked immutable, which
#   stops even root from making a file in it, so a save must write in place.
#
# Both are mounted in a mount namespace of the command's own (unshare), so
# they go when it ends; the wine prefix's server is stopped first, so the one
# the command starts sees them. Where the namespace or the mounts cannot be
# had (no rights, no loop device), the command runs without them and those
# tests say why they skip.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: wine-drives.sh COMMAND [ARG...]" >&2; exit 2; }

if [ "${1:-}" = "--inside" ]; then
  shift
  export WINEPREFIX="${WINEPREFIX:?}"
  places="$(mktemp -d)"
  mount --make-rprivate /
  # The prefix first: wine makes drive C: and Z: only in a prefix it makes
  # whole, and would take one whose drive folder exists for made.
  "$(dirname "$0")/wine-run.sh" --prefix-only
  if mkdir "$places/small" && mount -t tmpfs -o size=1m,mode=0755 tmpfs "$places/small"; then
    ln -sfn "$places/small" "$WINEPREFIX/dosdevices/t:"
    export BYTROW_SMALL_DRIVE="T:\\"
  fi
  if mkdir "$places/disk" && truncate -s 16M "$places/disk.img" \
    && mkfs.ext2 -q -F -m 0 "$places/disk.img" >/dev/null 2>&1 \
    && mount -o loop "$places/disk.img" "$places/disk" 2>/dev/null; then
    mkdir "$places/disk/no-new-files"
    : >"$places/disk/no-new-files/b.bin"
    chattr +i "$places/disk/no-new-files"
    export BYTROW_NO_NEW_FILES_DIR="Z:${places//\//\\}\\disk\\no-new-files"
  fi
  status=0
  "$@" || status=$?
  wineserver -k 2>/dev/null || true
  [ -d "$places/disk/no-new-files" ] && chattr -i "$places/disk/no-new-files"
  umount "$places/disk" "$places/small" 2>/dev/null || true
  rm -f "$WINEPREFIX/dosdevices/t:"
  rm -rf "$places"
  exit "$status"
fi

export WINEPREFIX="${WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/bytrow/wine}"
# A wine server already running for the prefix was started outside the
# namespace and would not see its mounts.
wineserver -k 2>/dev/null || true
if unshare --mount true 2>/dev/null; then
  exec unshare --mount "$0" --inside "$@"
fi
echo "wine-drives.sh: no mount namespace here; the tests of a full drive and of writing in place skip" >&2
exec "$@"
