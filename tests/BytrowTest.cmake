# The one way to add a test program: every GoogleTest program of the project
# is made by bytrow_add_test, so each links the test support library and has
# its tests registered with CTest the same way.
find_package(GTest REQUIRED)
include(GoogleTest)

# bytrow_add_test(NAME [OWN_MAIN] [SLOW_DISK] SOURCES source... [LIBRARIES library...])
#
# Builds the test program NAME from SOURCES, linked with LIBRARIES and
# bytrow_test_support, and adds each of its tests to CTest (listed when ctest
# runs, so a build never has to start the program); with the sanitizers, and
# when cross-built (the Windows programs, run under wine), the program as one
# test. GoogleTest's own main()
# runs the tests unless OWN_MAIN says that one of SOURCES defines main().
# SLOW_DISK runs the program's tests named "SlowDisk*" once more as one test,
# NAME.SlowDisk, with the slow-disk shim loaded in front of the C library
# (tests/support/posix/SlowDirectoryFlush.cpp); run without it, they skip.
# Not with the sanitizers, whose run-time has to come first, nor on Windows.
function(bytrow_add_test NAME)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "OWN_MAIN;SLOW_DISK" "" "SOURCES;LIBRARIES")
  if(ARG_UNPARSED_ARGUMENTS OR NOT ARG_SOURCES)
    message(FATAL_ERROR "bytrow_add_test(${NAME}): needs SOURCES, and knows only OWN_MAIN, SLOW_DISK, SOURCES and LIBRARIES: ${ARGN}")
  endif()
  add_executable(${NAME} ${ARG_SOURCES})
  target_link_libraries(${NAME} PRIVATE bytrow_test_support ${ARG_LIBRARIES})
  if(NOT ARG_OWN_MAIN)
    target_link_libraries(${NAME} PRIVATE GTest::gtest_main)
  endif()
  if(BYTROW_SANITIZE OR CMAKE_CROSSCOMPILING)
    # Under the sanitizers a process takes seconds to start, and under wine
    # most of one: each program runs its tests in one process there.
    add_test(NAME ${NAME} COMMAND ${NAME})
    set_tests_properties(${NAME} PROPERTIES TIMEOUT 1200)
  else()
    gtest_discover_tests(${NAME} DISCOVERY_MODE PRE_TEST)
  endif()
  if(ARG_SLOW_DISK AND NOT BYTROW_SANITIZE AND NOT WIN32)
    add_test(NAME ${NAME}.SlowDisk COMMAND ${NAME} --gtest_filter=*SlowDisk*)
    set_tests_properties(${NAME}.SlowDisk PROPERTIES
      ENVIRONMENT "LD_PRELOAD=$<TARGET_FILE:bytrow_slow_disk>;BYTROW_SLOW_DIRECTORY_FLUSH_MS=300")
    add_dependencies(${NAME} bytrow_slow_disk)
  endif()
endfunction()
