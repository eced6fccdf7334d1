# drape_add_program(NAME
#   PARAMETERS  program_parameters.h  the program's constants
#   PHASE2      source                phase 2 of the step, savePinnedNodes
#   PHASE3      source                phase 3, integrateNodesScalar: the obstacle rule and the Euler step
#   [PHASE3_AVX2 source]              phase 3's vector build, integrateNodesAvx2 (left out with DRAPE_AVX2 off)
#   [CLOTH      source...]            any further simulation sources
#   FRAME       source                renderFrame
#   KEYS        source)               the scene-object keys
#
# Every program is the shared layers (cloth/, render/, shell/) compiled
# against its own program_parameters.h, plus the sources named here, so that
# each program's CMakeLists.txt shows all that makes it itself. Relative paths
# are the program's own directory. Each program gets three libraries, so that
# tests and tools can link just the layers they need:
#   NAME_cloth  the simulation (no GL, no window system)
#   NAME_scene  the drawing and initScene (GL and GLU, no window system),
#               against the build's GL, DRAPE_SCENE_GL
#   NAME_shell  entry, main loop, keys and render window, over the platform API
# and the executable NAME, which adds the entry point, its name and icon
# (made from packaging/icons/128x128/NAME.png) and the SDL2 platform layer;
# in the web build, the browser's entry and platform instead (NAME.js and
# NAME.wasm in the site folder; the page names the program there).
#
# A program's drawing can be built again against another GL with
# drape_add_scene_library, below.

# The GL that the programs' drawing (NAME_scene) is built against: the
# system's OpenGL and GLU on the desktop; in an Emscripten build, the
# project's own GL 1.1 and GLU over WebGL (drape_gl_webgl, platform/webgl/),
# since Emscripten's own emulation of GL 1.1 draws the programs wrongly.
if(CMAKE_SYSTEM_NAME STREQUAL "Emscripten")
  set(DRAPE_SCENE_GL drape_gl_webgl)
else()
  set(DRAPE_SCENE_GL OpenGL::GL PkgConfig::GLU)
endif()

# drape_add_scene_library(PROGRAM TARGET GL library...)
#
# Makes the static library TARGET: PROGRAM's drawing and initScene (the
# shared render sources and the program's FRAME) compiled once more and
# linked against the GL libraries named, and, publicly, against PROGRAM's
# simulation (PROGRAM_cloth). drape_add_program makes PROGRAM_scene this way
# with DRAPE_SCENE_GL; the tests of the GL layer make PROGRAM_scene_webgl
# with drape_gl_webgl, so that a real frame of the program is drawn through
# the layer, with no system GL in the process. PROGRAM must have been added
# by drape_add_program already.
function(drape_add_scene_library program target)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "GL")
  if(NOT arg_GL)
    message(FATAL_ERROR "drape_add_scene_library(${program} ${target}): GL is missing")
  endif()
  get_property(frame GLOBAL PROPERTY DRAPE_FRAME_SOURCE_${program})
  if(NOT frame)
    message(FATAL_ERROR "drape_add_scene_library(${program} ${target}): ${program} is not a program")
  endif()
  add_library(${target} STATIC ${frame})
  target_link_libraries(${target} PRIVATE drape_render_shared PUBLIC ${program}_cloth ${arg_GL})
endfunction()

function(drape_add_program name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "PARAMETERS;PHASE2;PHASE3;PHASE3_AVX2;FRAME;KEYS" "CLOTH")
  foreach(required PARAMETERS PHASE2 PHASE3 FRAME KEYS)
    if(NOT arg_${required})
      message(FATAL_ERROR "drape_add_program(${name}): ${required} is missing")
    endif()
  endforeach()
  # The shared sources include "program_parameters.h": its directory is searched.
  cmake_path(GET arg_PARAMETERS FILENAME parameters_file)
  if(NOT parameters_file STREQUAL "program_parameters.h")
    message(FATAL_ERROR "drape_add_program(${name}): PARAMETERS must name a program_parameters.h")
  endif()
  cmake_path(ABSOLUTE_PATH arg_PARAMETERS BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} OUTPUT_VARIABLE parameters_path)
  cmake_path(GET parameters_path PARENT_PATH parameters_dir)

  add_library(${name}_cloth STATIC ${arg_PARAMETERS} ${arg_PHASE2} ${arg_PHASE3} ${arg_CLOTH})
  target_link_libraries(${name}_cloth PRIVATE drape_cloth_shared)
  target_include_directories(${name}_cloth PUBLIC ${PROJECT_SOURCE_DIR} ${parameters_dir})
  if(DRAPE_AVX2 AND arg_PHASE3_AVX2)
    target_sources(${name}_cloth PRIVATE ${arg_PHASE3_AVX2})
    # Public, so that the tests that run every build of phase 3 find it.
    target_compile_definitions(${name}_cloth PUBLIC DRAPE_AVX2_PHASE3)
  endif()
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64")
    # Node records (336 bytes) are copied with vector moves rather than the
    # string instruction GCC picks for that size, which stalls the loads that
    # follow it in the step's node loops.
    target_compile_options(${name}_cloth PRIVATE -mmemcpy-strategy=vector_loop:1024:noalign,libcall:-1:noalign)
  endif()

  cmake_path(ABSOLUTE_PATH arg_FRAME BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} OUTPUT_VARIABLE frame_path)
  set_property(GLOBAL PROPERTY DRAPE_FRAME_SOURCE_${name} ${frame_path})
  drape_add_scene_library(${name} ${name}_scene GL ${DRAPE_SCENE_GL})

  add_library(${name}_shell STATIC ${arg_KEYS})
  target_link_libraries(${name}_shell PRIVATE drape_shell_shared PUBLIC ${name}_scene drape_platform_api)

  if(DRAPE_WEB)
    add_executable(${name})
    drape_link_for_the_browser(${name})
    return()
  endif()

  # Its name and icon (shell/program_identity.h), from its menu icon.
  set(icon ${PROJECT_SOURCE_DIR}/packaging/icons/128x128/${name}.png)
  set(identity ${CMAKE_CURRENT_BINARY_DIR}/${name}_identity.cpp)
  add_custom_command(OUTPUT ${identity}
    COMMAND ${Python3_EXECUTABLE} -B ${PROJECT_SOURCE_DIR}/packaging/embed_icon.py
      ${name} ${icon} ${identity}
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/embed_icon.py ${icon}
    COMMENT "Name and icon of ${name}"
    VERBATIM)

  add_executable(${name} ${identity})
  target_link_libraries(${name} PRIVATE drape_shell_main ${name}_shell drape_platform_sdl)
  # Every program lands at the top of the build tree: build/release/drapeB.
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
endfunction()

# The program as the browser runs it: NAME.js and NAME.wasm in the site
# folder, loaded by NAME.html (web/). Asyncify lets a message box and the
# switch to fullscreen wait for the page without blocking it.
function(drape_link_for_the_browser name)
  target_link_libraries(${name} PRIVATE drape_shell_browser_main ${name}_shell drape_platform_web)
  target_link_options(${name} PRIVATE
    -sENVIRONMENT=web
    -sASYNCIFY
    -sASYNCIFY_STACK_SIZE=16384
    -sMIN_WEBGL_VERSION=1
    -sMAX_WEBGL_VERSION=1
    -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString)
  set_target_properties(${name} PROPERTIES
    SUFFIX .js
    RUNTIME_OUTPUT_DIRECTORY ${DRAPE_WEB_SITE_DIR})
endfunction()
