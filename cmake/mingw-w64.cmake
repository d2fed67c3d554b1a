# Cross-builds for 64-bit Windows with Debian's MinGW-w64 (posix threads),
# against the static Qt, GoogleTest and Google Benchmark that
# scripts/setup-windows.sh builds into the cache folder below.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_AR /usr/bin/x86_64-w64-mingw32-ar CACHE FILEPATH "")
set(CMAKE_RANLIB /usr/bin/x86_64-w64-mingw32-ranlib CACHE FILEPATH "")

if(NOT BYTROW_WINDOWS_DEPS)
  if(DEFINED ENV{BYTROW_WINDOWS_DEPS})
    set(BYTROW_WINDOWS_DEPS "$ENV{BYTROW_WINDOWS_DEPS}")
  elseif(DEFINED ENV{XDG_CACHE_HOME})
    set(BYTROW_WINDOWS_DEPS "$ENV{XDG_CACHE_HOME}/bytrow/win64")
  else()
    set(BYTROW_WINDOWS_DEPS "$ENV{HOME}/.cache/bytrow/win64")
  endif()
endif()
set(BYTROW_WINDOWS_DEPS "${BYTROW_WINDOWS_DEPS}" CACHE PATH
  "The static Qt, GoogleTest and Google Benchmark for Windows (scripts/setup-windows.sh)")

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 "${BYTROW_WINDOWS_DEPS}")
set(CMAKE_PREFIX_PATH "${BYTROW_WINDOWS_DEPS}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One file that needs nothing beside it: the C++ and GCC run-times and
# winpthread go in statically.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# The host's moc, rcc and uic serve the cross-built Qt.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
