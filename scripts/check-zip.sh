#!/usr/bin/env bash
# Checks the Windows zip (cmake --build --preset windows --target package)
# against the linker's map of the Bytrow.exe in it:
#
#   scripts/check-zip.sh build-windows/Bytrow-VERSION-win64.zip build-windows/app/Bytrow.map
#
# - it holds Bytrow.exe, README.txt, LICENSE.txt and THIRD-PARTY.txt in one
#   folder, and every file the README links to beside them (docs/);
# - README.txt and LICENSE.txt end every line with CR LF, as Notepad wants,
#   and LICENSE.txt is the GNU GPL, version 3;
# - every archive and object file the linker took names its part in
#   THIRD-PARTY.txt, each library Qt bundles has its part by name, and the
#   licence texts of Qt, the GCC runtime exception, winpthreads and the
#   mingw-w64 runtime are there.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
[ $# -eq 2 ] || { echo "usage: check-zip.sh ZIP MAP" >&2; exit 2; }
zip="$(realpath "$1")"
map="$(realpath "$2")"
fail() {
  echo "${0##*/}: $*" >&2
  exit 1
}
# shellcheck source=lib/session.sh
. "$root/scripts/lib/session.sh"
work="$(mktemp -d "${TMPDIR:-/tmp}/bytrow-zip-XXXXXX")"
session_remove_at_exit "$work"
(cd "$work" && unzip -q "$zip")
folder="$work/$(basename "$zip" .zip)"
for file in Bytrow.exe README.txt LICENSE.txt THIRD-PARTY.txt; do
  [ -s "$folder/$file" ] || fail "the zip has no $file in $(basename "$folder")/"
done
for file in README.txt LICENSE.txt THIRD-PARTY.txt; do
  ! grep -qv $'\r$' "$folder/$file" || fail "$file has lines that do not end with CR LF"
done
for line in 'GNU GENERAL PUBLIC LICENSE' 'Version 3, 29 June 2007'; do
  grep -q "$line" "$folder/LICENSE.txt" || fail "LICENSE.txt is not the GNU GPL, version 3"
done
while read -r link; do
  [ -e "$folder/$link" ] || fail "README.txt links to $link, which the zip does not hold"
done < <(grep -o '](\([^)#:]*\))' "$folder/README.txt" | sed 's/^](//; s/)$//' | grep -v '^LICENSE$' | sort -u)

third="$folder/THIRD-PARTY.txt"
linked="$(grep -oE '^\S+\.a\(' "$map" | sed 's/($//' | sort -u; awk '$1 == "LOAD" && $2 !~ /\.a$/ && $2 != "dll" { print $2 }' "$map" | sort -u)"
# The names of the "Linked: a, b, c" lines, one a line.
named="$(sed -n 's/^ *Linked: //p' "$third" | tr -d '\r' | sed 's/, /\n/g' | sort -u)"
count=0
while read -r path; do
  # Bytrow's own libraries and objects are in the build folder.
  [[ "$path" != /* ]] && continue
  count=$((count + 1))
  grep -qxF "${path##*/}" <<<"$named" || fail "$path went into Bytrow.exe, and THIRD-PARTY.txt does not name it"
done <<<"$linked"
for part in 'Freetype 2' 'HarfBuzz' 'LibPNG' 'PCRE2' 'Data Compression Library (zlib)' 'Qt 6'; do
  grep -q "^[0-9]*\. $part" "$third" || fail "THIRD-PARTY.txt does not name $part"
done
for text in 'GNU LESSER GENERAL PUBLIC LICENSE' 'GCC RUNTIME LIBRARY EXCEPTION' 'winpthreads' 'mingw-w64' \
  'ZPL-2.1'; do
  grep -q "$text" "$third" || fail "THIRD-PARTY.txt has no \"$text\""
done
echo "the zip holds Bytrow.exe, README.txt and LICENSE.txt with CR LF, docs/, and THIRD-PARTY.txt," \
  "which names all $count archives and objects linked into the exe, with their licences"
