#!/usr/bin/env bash
# Installs what is missing, then runs every check, each in its own build
# directory (see CMakePresets.json):
#   test  builds the program as scripts/start.sh does (build/), then
#         everything in build-test/, and runs every test;
#   a11y  runs the memo tests and the window tests (built by "test" in
#         build-test/) on a virtual X display with the accessibility bus up
#         (scripts/a11y-session.sh), as a person with a screen reader runs the
#         program; then the tests of the window's place and its boxes again
#         with a window manager;
#   asan  builds everything with AddressSanitizer and UndefinedBehaviorSanitizer
#         in build-asan/ and runs every test there, window tests included;
#   fuzz  builds the fuzz targets in build-fuzz/ and runs each one for
#         BYTROW_FUZZ_SECONDS seconds (default 30), see fuzz/run.sh;
#   package  makes the Debian package (build/, CPack), runs lintian,
#         desktop-file-validate and appstreamcli validate on it, installs it
#         into a clean Debian 12 (debootstrap, cached outside the checkout)
#         where the program does its four commands byte for byte, does them
#         again on a Wayland compositor (weston), and starts and ends it on a
#         virtual X display (scripts/check-package.sh);
#   windows  builds the Windows Qt once (scripts/setup-windows.sh, cached
#         outside the checkout), Bytrow.exe, the tests and the conversions
#         benchmark for Windows in build-windows/, runs every test program
#         under wine (ctest --preset windows), makes the zip and checks that
#         its THIRD-PARTY.txt names every part linked into the exe
#         (scripts/check-zip.sh), then Bytrow.exe itself under
#         wine on a virtual X display against the Linux program
#         (scripts/smoke-windows.sh).
# Usage: scripts/test.sh [STAGE...]   (default: test a11y asan fuzz package windows)
# The first failure stops the run with a non-zero status. The time of each
# stage is printed at the end.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=lib/build.sh
. "$root/scripts/lib/build.sh"
"$root/scripts/setup.sh" tests
cd "$root"

stages=("$@")
[ ${#stages[@]} -eq 0 ] && stages=(test a11y asan fuzz package windows)

build_and_test() {
  build_preset "$1"
  ctest --preset "$1"
}

times=()
for stage in "${stages[@]}"; do
  echo "== $stage"
  start=$SECONDS
  case "$stage" in
    test)
      build_preset default Bytrow
      build_and_test test
      ;;
    asan) build_and_test asan ;;
    a11y)
      "$root/scripts/setup.sh" a11y
      build_preset test memo_tests window_tests
      "$root/scripts/a11y-session.sh" "$root/build-test/tests/memo/memo_tests"
      "$root/scripts/a11y-session.sh" "$root/build-test/tests/window/window_tests"
      # The window's tests on a slow disk, with the window manager's close
      # among the requests to end the program.
      "$root/scripts/a11y-session.sh" env \
        LD_PRELOAD="$(readlink -f "$root"/build-test/tests/support/libbytrow_slow_disk.so)" \
        BYTROW_SLOW_DIRECTORY_FLUSH_MS=300 \
        "$root/build-test/tests/window/window_tests" --gtest_filter='*SlowDisk*'
      "$root/scripts/a11y-session.sh" --window-manager "$root/build-test/tests/window/window_tests" \
        --gtest_filter='TForm1Layout.*:SqveBBin.*:*ShownBox*'
      ;;
    fuzz) "$root/fuzz/run.sh" "${BYTROW_FUZZ_SECONDS:-30}" ;;
    package)
      "$root/scripts/setup.sh" package desktop wayland
      build_preset default package
      build_preset test click_every_button
      # shellcheck disable=SC2012 # the newest by its time, CPack's name of it has no odd byte
      "$root/scripts/check-package.sh" "$(ls -t "$root"/build/bytrow_*.deb | head -n 1)" \
        "$root/build-test/tests/package/libclick_every_button.so"
      ;;
    windows)
      "$root/scripts/setup.sh" desktop windows
      "$root/scripts/setup-windows.sh"
      build_preset windows
      # A small drive and a directory that takes no new file, for the file
      # tests, in the preset's wine prefix.
      WINEPREFIX="$root/build-windows/wine" "$root/scripts/wine-drives.sh" ctest --preset windows
      # The requests to end the program on Windows' own platform with a
      # window manager: the close message, also while a box holds the window.
      WINEPREFIX="$root/build-windows/wine" "$root/scripts/a11y-session.sh" --window-manager \
        env QT_QPA_PLATFORM=windows "$root/scripts/wine-run.sh" \
        "$root/build-windows/tests/window/window_tests.exe" --gtest_filter='Requests/*'
      # The zip, with the licence of every part linked into the exe.
      build_preset windows package
      "$root/scripts/check-zip.sh" "$root/build-windows/Bytrow-1.0-win64.zip" "$root/build-windows/app/Bytrow.map"
      # The Linux program the Windows one is held against, as the test stage
      # builds it.
      build_preset default Bytrow
      "$root/scripts/smoke-windows.sh" "$root/build-windows/app/Bytrow.exe" "$root/build/app/Bytrow"
      ;;
    *)
      echo "test.sh: unknown stage '$stage' (test, a11y, asan, fuzz, package, windows)" >&2
      exit 2
      ;;
  esac
  times+=(" $stage $((SECONDS - start)) s")
  echo "== $stage passed in $((SECONDS - start)) s"
done

(IFS=','; echo "== all passed:${times[*]}")
