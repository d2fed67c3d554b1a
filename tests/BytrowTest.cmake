# The one way to add a test program: every GoogleTest program of the project
# is made by bytrow_add_test, so each links the test support library and has
# its tests registered with CTest the same way.
find_package(GTest REQUIRED)
include(GoogleTest)

# bytrow_add_test(NAME [OWN_MAIN] SOURCES source... [LIBRARIES library...])
#
# Builds the test program NAME from SOURCES, linked with LIBRARIES and
# bytrow_test_support, and adds each of its tests to CTest (listed when ctest
# runs, so a build never has to start the program); with the sanitizers, and
# when cross-built (the Windows programs, run under wine), the program as one
# test. GoogleTest's own main()
# runs the tests unless OWN_MAIN says that one of SOURCES defines main().
function(bytrow_add_test NAME)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "OWN_MAIN" "" "SOURCES;LIBRARIES")
  if(ARG_UNPARSED_ARGUMENTS OR NOT ARG_SOURCES)
    message(FATAL_ERROR "bytrow_add_test(${NAME}): needs SOURCES, and knows only OWN_MAIN, SOURCES and LIBRARIES: ${ARGN}")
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
endfunction()
