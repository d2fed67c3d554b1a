# Packages for people, made by CPack from the install rules:
#   cmake --build --preset default --target package
#     bytrow_<version>_<arch>.deb: the program, its desktop entry, its icons
#     and the README, with the libraries it needs stated as dependencies
#     (dpkg-shlibdeps, from dpkg-dev: scripts/setup.sh package);
#   cmake --build --preset windows --target package
#     Bytrow-<version>-win64.zip: Bytrow.exe, which needs nothing beside it,
#     and the README, in a folder of that name.
include(GNUInstallDirs)

set(CPACK_PACKAGE_NAME Bytrow)
set(CPACK_PACKAGE_VENDOR "The Bytrow project")
set(CPACK_PACKAGE_CONTACT "The Bytrow project")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Turns hexadecimal byte values into C literals and raw bytes")
set(CPACK_PACKAGE_DESCRIPTION
  "Bytrow reads a.txt, a list of hexadecimal byte values separated by spaces, shows the values one per line, turns them into rows of C literals (0x55,0x8B,0xEC, sixteen to a row) saved to b.txt, and writes the values as raw bytes to b.bin.")
set(CPACK_STRIP_FILES ON)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME "Bytrow-${PROJECT_VERSION}-win64")
  install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION .)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_PACKAGE_NAME bytrow)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION devel)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/bytrow)
endif()

include(CPack)
