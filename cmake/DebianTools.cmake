# Run by CPack before it makes the .deb (CPACK_PRE_BUILD_SCRIPTS): the tools
# it needs are there. Without dpkg-shlibdeps CPack would make a package that
# states no dependencies and fails to start on a system without Qt; without
# `file` it stops with a message that names neither package.
foreach(tool_package "dpkg-shlibdeps;dpkg-dev" "file;file")
  list(GET tool_package 0 tool)
  list(GET tool_package 1 package)
  find_program(found_${tool} ${tool})
  if(NOT found_${tool})
    message(FATAL_ERROR
      "${tool} is missing, which the .deb needs: install the package ${package} "
      "(scripts/setup.sh installs it) and make the package again.")
  endif()
endforeach()
