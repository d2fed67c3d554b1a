#!/usr/bin/env bash
# Makes a clean Debian 12 with nothing but its minimal base (debootstrap
# --variant=minbase bookworm, from the Debian mirror apt here uses, with the
# same Debian sources as this machine's apt), once, and keeps it outside the
# checkout for the next run:
#   ${XDG_CACHE_HOME:-~/.cache}/bytrow/bookworm-root/
# Prints that folder. Nothing is ever installed into it: who uses it copies
# it first (scripts/check-package.sh). Needs root and debootstrap
# (scripts/setup.sh package).
#
#   scripts/clean-root.sh
set -euo pipefail
cache="${XDG_CACHE_HOME:-$HOME/.cache}/bytrow"
target="$cache/bookworm-root"
if [ -f "$target/.complete" ]; then
  echo "$target"
  exit 0
fi
[ "$(id -u)" -eq 0 ] || { echo "clean-root: debootstrap needs root" >&2; exit 1; }

# The mirror and the Debian sources (the release, its updates, its security
# fixes) as this machine's apt has them, so the clean system gets the same
# versions of the libraries the program is built against here.
sources=/etc/apt/sources.list.d/debian.sources
mirror=""
if [ -f "$sources" ]; then
  mirror="$(awk '/^Types:/ { deb = ($2 == "deb") } deb && /^URIs:/ { print $2; exit }' "$sources")"
fi
mirror="${mirror:-http://deb.debian.org/debian}"

rm -rf "$target" "$target.partial"
mkdir -p "$cache"
echo "clean-root: making a minimal Debian 12 from $mirror (once, into $target)" >&2
start=$SECONDS
debootstrap --variant=minbase bookworm "$target.partial" "$mirror" >"$cache/bookworm-root.log" 2>&1 ||
  { tail -n 20 "$cache/bookworm-root.log" >&2; echo "clean-root: debootstrap failed" >&2; exit 1; }
if [ -f "$sources" ]; then
  awk 'BEGIN { RS = ""; ORS = "\n\n" } /(^|\n)Types: deb(\n|$)/' "$sources" \
    >"$target.partial/etc/apt/sources.list.d/debian.sources"
  cp /usr/share/keyrings/debian-archive-keyring.gpg "$target.partial/usr/share/keyrings/" 2>/dev/null || true
  rm -f "$target.partial/etc/apt/sources.list"
fi
chroot "$target.partial" apt-get update -qq >>"$cache/bookworm-root.log" 2>&1 ||
  { tail -n 20 "$cache/bookworm-root.log" >&2; echo "clean-root: apt-get update failed" >&2; exit 1; }
chroot "$target.partial" apt-get clean
touch "$target.partial/.complete"
mv "$target.partial" "$target"
echo "clean-root: made in $((SECONDS - start)) s, $(du -sm "$target" | cut -f1) MB" >&2
echo "$target"
