# Packages for people, made by CPack from the install rules:
#   cmake --build --preset default --target package
#     bytrow_<version>_<arch>.deb: the program, its desktop entry, its icons,
#     its AppStream metadata and manual page, the README with docs/ beside it
#     as the README's links expect, the copyright file and the changelog,
#     with the libraries it needs stated as dependencies (dpkg-shlibdeps and
#     file, from dpkg-dev and file: scripts/setup.sh);
#   cmake --build --preset windows --target package
#     Bytrow-<version>-win64.zip: Bytrow.exe, which needs nothing beside it,
#     README.txt and LICENSE.txt with Windows' line ends, THIRD-PARTY.txt
#     with the licence of every part linked into the exe
#     (cmake/ThirdParty.cmake), and docs/, in a folder of that name.
include(GNUInstallDirs)

set(BYTROW_MAINTAINER "Bytrow developers <bytrow@users.noreply.github.com>")
set(CPACK_PACKAGE_NAME Bytrow)
set(CPACK_PACKAGE_VENDOR "Bytrow developers")
set(CPACK_PACKAGE_CONTACT "${BYTROW_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Turns hexadecimal byte values into C literals and raw bytes")
set(CPACK_STRIP_FILES ON)
set(BYTROW_DOCS
  docs/files.md docs/memos.md docs/windows.md docs/testing.md docs/performance.md docs/source.md
  docs/screenshot.png docs/screenshot-windows.png)
list(TRANSFORM BYTROW_DOCS PREPEND ${PROJECT_SOURCE_DIR}/)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME "Bytrow-${PROJECT_VERSION}-win64")
  include(${CMAKE_CURRENT_LIST_DIR}/WindowsTexts.cmake)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_PACKAGE_NAME bytrow)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${BYTROW_MAINTAINER}")
  set(CPACK_DEBIAN_PACKAGE_SECTION devel)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # Qt's own platform for a Wayland desktop; without it Qt takes X11 through
  # XWayland.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
  # The long description below the summary, whose lines CPack gives as they
  # stand (lintian wants 80 columns at most).
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Bytrow is one small window with two memos and four buttons. It reads
a.txt, a list of hexadecimal byte values separated by spaces, from the
folder it is started in (the home folder, from the desktop's menu), and
lists the values one per line. It turns them into rows of C literals
(0x55,0x8B,0xEC, sixteen to a row) saved to b.txt, and writes the values
as raw bytes to b.bin.
.
Both memos can be edited, for any byte from 0x00 to 0xFF. A save never
leaves half a file, a failure names the file and the reason, and no
command freezes the window.")
  # CPack would make a package without dependencies when dpkg-shlibdeps is
  # missing, and stops without `file`: stop first, saying what to install.
  set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianTools.cmake)

  set(docdir ${CMAKE_INSTALL_DATADIR}/doc/bytrow)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${docdir})
  install(FILES ${BYTROW_DOCS} DESTINATION ${docdir}/docs)
  # The README's link to LICENSE finds Debian's copy of the same text.
  file(CREATE_LINK ../../common-licenses/GPL-3 ${CMAKE_CURRENT_BINARY_DIR}/LICENSE SYMBOLIC)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/LICENSE DESTINATION ${docdir})
  # The changelog and the manual page go in compressed, as Debian keeps
  # them (gzip -9n: no name or time in the header, the same bytes each time).
  find_program(GZIP gzip REQUIRED)
  set(gzipped)
  foreach(pair "packaging/changelog;changelog.gz" "packaging/Bytrow.1;Bytrow.1.gz")
    list(GET pair 0 source)
    list(GET pair 1 target)
    add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${target}
      COMMAND ${GZIP} -9n -c ${PROJECT_SOURCE_DIR}/${source} > ${CMAKE_CURRENT_BINARY_DIR}/${target}
      DEPENDS ${PROJECT_SOURCE_DIR}/${source}
      COMMENT "Compressing ${source}")
    list(APPEND gzipped ${CMAKE_CURRENT_BINARY_DIR}/${target})
  endforeach()
  add_custom_target(bytrow_package_files ALL DEPENDS ${gzipped})
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz DESTINATION ${docdir})
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/Bytrow.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

include(CPack)
