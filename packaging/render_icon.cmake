# Draws the desktop icon at each size with rsvg-convert: the source image goes into a square
# SVG beside it (librsvg reads only files at or below the SVG's folder), on a tile when it is a
# picture of the pack, as it is when it is an SVG of its own.
# cmake -DRSVG=... -DSOURCE=... -DOUT=... -DSIZES="16;32;..." -P render_icon.cmake
cmake_minimum_required(VERSION 3.22)
if(NOT EXISTS ${SOURCE})
  message(FATAL_ERROR "no icon source ${SOURCE}")
endif()
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
cmake_path(GET SOURCE EXTENSION LAST_ONLY ext)
string(TOLOWER "${ext}" ext)
file(COPY_FILE ${SOURCE} ${OUT}/source${ext})
if(ext STREQUAL ".svg")
  set(body [[<image href="source.svg" x="0" y="0" width="256" height="256"/>]])
else()
  # A pink tile with a soft border, the picture centred on it with a margin.
  set(body [[<rect x="8" y="8" width="240" height="240" rx="52" fill="#ffb3d1" stroke="#c9a7ff" stroke-width="10"/>
  <image href="source.png" x="40" y="40" width="176" height="176" preserveAspectRatio="xMidYMid meet"/>]])
endif()
file(WRITE ${OUT}/icon.svg
  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n  ${body}\n</svg>\n")
foreach(size IN LISTS SIZES)
  execute_process(COMMAND ${RSVG} -w ${size} -h ${size} -o ${OUT}/${size}.png ${OUT}/icon.svg
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "rsvg-convert could not draw the ${size} px icon")
  endif()
endforeach()
