# The browser build's settings, included by the top-level CMakeLists.txt under emcmake: the
# libraries come from the prefix that tools/web/deps.sh builds (GLIMMORA_WEB_PREFIX), the asset
# pack from a native build (GLIMMORA_HOST_ASSETS), and programs run under node.

set(GLIMMORA_WEB_PREFIX "" CACHE PATH "Libraries built by tools/web/deps.sh")
set(GLIMMORA_HOST_ASSETS "" CACHE PATH "The asset pack of a native build (build/NAME/assets)")
if(NOT GLIMMORA_WEB_PREFIX OR NOT EXISTS ${GLIMMORA_WEB_PREFIX}/.complete)
  message(FATAL_ERROR "GLIMMORA_WEB_PREFIX must name the folder tools/web/deps.sh printed")
endif()
if(NOT GLIMMORA_HOST_ASSETS OR NOT EXISTS ${GLIMMORA_HOST_ASSETS})
  message(FATAL_ERROR "GLIMMORA_HOST_ASSETS must name a native build's assets folder")
endif()
# The native program of the same build draws the pictures the page's are compared with.
cmake_path(GET GLIMMORA_HOST_ASSETS PARENT_PATH glimmora_host_build)
set(GLIMMORA_HOST_PROGRAM ${glimmora_host_build}/glimmora CACHE FILEPATH
  "The native program beside the asset pack")

list(APPEND CMAKE_FIND_ROOT_PATH ${GLIMMORA_WEB_PREFIX})
list(APPEND CMAKE_PREFIX_PATH ${GLIMMORA_WEB_PREFIX})
set(ENV{PKG_CONFIG_PATH} ${GLIMMORA_WEB_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_LIBDIR} ${GLIMMORA_WEB_PREFIX}/lib/pkgconfig)

# Wasm exceptions: smaller and faster than JavaScript ones (the game throws only on bad files).
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1)

# The pack is built by the native tool; the web build's programs and tests read it where a
# native build keeps its own.
file(CREATE_LINK ${GLIMMORA_HOST_ASSETS} ${CMAKE_BINARY_DIR}/assets SYMBOLIC)

# Ours, not the port stub in emscripten's own sysroot (which downloads SDL); SDL installs only
# a static target when built static.
set(SDL2_DIR ${GLIMMORA_WEB_PREFIX}/lib/cmake/SDL2 CACHE PATH "SDL2 built for the browser" FORCE)
find_package(SDL2 REQUIRED CONFIG)
if(NOT TARGET SDL2::SDL2)
  add_library(SDL2::SDL2 INTERFACE IMPORTED)
  set_target_properties(SDL2::SDL2 PROPERTIES INTERFACE_LINK_LIBRARIES SDL2::SDL2-static)
endif()

# SDL's audio needs JavaScript helpers that emscripten 3.1.6 leaves out otherwise (named in a
# file: their '$' would not survive the build tool's command lines).
set(GLIMMORA_WEB_LIBRARY_FUNCS
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/tools/web/library_funcs.json)
# Programs run under node on the real file system, with the real environment and process id
# (GLIMMORA_NODE_SOURCES, added to each), and exit with their status.
set(GLIMMORA_NODE_LINK_OPTIONS -sNODERAWFS=1 -sEXIT_RUNTIME=1 ${GLIMMORA_WEB_LIBRARY_FUNCS}
  --pre-js=${CMAKE_SOURCE_DIR}/tools/web/node_env.js)
set(GLIMMORA_NODE_SOURCES ${CMAKE_SOURCE_DIR}/tools/web/node_pid.cpp)
find_program(GLIMMORA_NODE node REQUIRED)
set(GLIMMORA_NODE_RUN ${GLIMMORA_NODE} --no-experimental-fetch)

# emcc's JavaScript passes need acorn from Debian's node modules, whatever node is on the PATH.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
