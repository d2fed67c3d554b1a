# The program started with no display at all (no DISPLAY, WAYLAND_DISPLAY
# or QT_QPA_PLATFORM) ends with status 1 and says on one
# line what it needs, before Qt is started.
#   cmake -DPROGRAM=path/to/Bytrow -P NoDisplay.cmake
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM ${PROGRAM}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT status EQUAL 1)
  message(FATAL_ERROR "status ${status}, not 1; stdout: ${out} stderr: ${err}")
endif()
if(NOT err MATCHES "^Bytrow needs a graphical desktop[^\n]*DISPLAY[^\n]*\n$")
  message(FATAL_ERROR "not the one line about the desktop: ${err}")
endif()
if(NOT out STREQUAL "")
  message(FATAL_ERROR "wrote to stdout: ${out}")
endif()
message(STATUS "ended with 1: ${err}")
