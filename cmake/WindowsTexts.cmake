# The texts of the Windows zip, made at build time beside Bytrow.exe, with
# Windows' line ends (CR LF) so that Notepad shows them as they are:
#   README.txt      the README;
#   LICENSE.txt     the GNU GPL, version 3, Bytrow's licence;
#   THIRD-PARTY.txt every part linked into the exe with its licence, from
#                   the linker's map and qtbase's licence files
#                   (packaging/third_party.py, scripts/setup-windows.sh);
#   docs/           the pages and screenshots the README links to.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_package(Qt6 REQUIRED COMPONENTS Core)
set(cache_home "$ENV{HOME}/.cache")
if(DEFINED ENV{XDG_CACHE_HOME})
  set(cache_home "$ENV{XDG_CACHE_HOME}")
endif()
if(NOT BYTROW_QT_LICENCES)
  set(BYTROW_QT_LICENCES "${cache_home}/bytrow/qtbase-${Qt6Core_VERSION}-licences")
endif()
if(NOT EXISTS ${BYTROW_QT_LICENCES}/.complete)
  message(FATAL_ERROR "${BYTROW_QT_LICENCES} is missing: run scripts/setup-windows.sh, which keeps qtbase's licences there")
endif()
set(texts ${CMAKE_BINARY_DIR}/zip)
add_custom_command(OUTPUT ${texts}/README.txt ${texts}/LICENSE.txt
  COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/README.md -DOUT=${texts}/README.txt
    -P ${CMAKE_CURRENT_LIST_DIR}/CrLf.cmake
  COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/LICENSE -DOUT=${texts}/LICENSE.txt
    -P ${CMAKE_CURRENT_LIST_DIR}/CrLf.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE ${CMAKE_CURRENT_LIST_DIR}/CrLf.cmake
  COMMENT "README.txt and LICENSE.txt with CR LF")
add_custom_command(OUTPUT ${texts}/THIRD-PARTY.txt
  COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/packaging/third_party.py
    ${BYTROW_LINK_MAP} ${BYTROW_QT_LICENCES} ${BYTROW_WINDOWS_DEPS} ${texts}/THIRD-PARTY.txt
  DEPENDS Bytrow ${PROJECT_SOURCE_DIR}/packaging/third_party.py
  COMMENT "Gathering THIRD-PARTY.txt from what went into Bytrow.exe")
add_custom_target(bytrow_zip_texts ALL DEPENDS ${texts}/README.txt ${texts}/LICENSE.txt ${texts}/THIRD-PARTY.txt)
install(FILES ${texts}/README.txt ${texts}/LICENSE.txt ${texts}/THIRD-PARTY.txt DESTINATION .)
install(FILES ${BYTROW_DOCS} DESTINATION docs)
