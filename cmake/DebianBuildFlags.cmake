# Debian's hardening flags as dpkg-buildflags gives them with every hardening
# feature asked for (DEB_BUILD_MAINT_OPTIONS=hardening=+all): the stack
# protector, format checks, _FORTIFY_SOURCE, a read-only relocation table
# bound at start (relro, now). GCC makes a position-independent executable by
# default on Debian, which is the pie feature. The build type gives its own
# optimization and debug flags, so dpkg-buildflags' -O2 and -g are left out.
# For the build the .deb is made from (BYTROW_DEBIAN_FLAGS, the default
# preset).
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT DPKG_BUILDFLAGS)
  message(FATAL_ERROR
    "dpkg-buildflags is missing: it gives Debian's hardening flags for this build. "
    "Install dpkg-dev (scripts/setup.sh), or configure with -DBYTROW_DEBIAN_FLAGS=OFF.")
endif()
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all ${DPKG_BUILDFLAGS} --get ${kind}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(REMOVE_ITEM flags -g -O2)
  set(debian_${kind} ${flags})
endforeach()
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:${debian_CPPFLAGS};${debian_CXXFLAGS}>")
add_link_options(${debian_LDFLAGS})
message(STATUS "Debian build flags: ${debian_CPPFLAGS} ${debian_CXXFLAGS}; linking: ${debian_LDFLAGS}")
