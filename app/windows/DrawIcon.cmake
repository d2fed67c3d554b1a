# Draws the SVG at each of SIZES pixels square into OUT/bytrow-SIZE.png.
#   cmake -DRSVG_CONVERT=... -DSVG=... -DSIZES=16;32;... -DOUT=... -P DrawIcon.cmake
foreach(size IN LISTS SIZES)
  execute_process(
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${OUT}/bytrow-${size}.png ${SVG}
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
