# drape_add_program(NAME PARAMETERS dir [CLOTH src...] [RENDER src...] [SHELL src...])
#
# Every program is the shared subsystems compiled against its own
# program_parameters.h (found in PARAMETERS), plus the sources that differ.
# Each program gets three libraries, so tests can link just the layer they test:
#   NAME_cloth  the simulation (no GL, no window system)
#   NAME_scene  the drawing and initScene (GL and GLU, no window system)
#   NAME_shell  entry, main loop, keys and render window, over the platform API
# and the executable NAME, which adds the SDL2 platform layer.
function(drape_add_program name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "PARAMETERS" "CLOTH;RENDER;SHELL")

  add_library(${name}_cloth STATIC ${DRAPE_CLOTH_SHARED} ${arg_CLOTH})
  target_include_directories(${name}_cloth PUBLIC
    ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/${arg_PARAMETERS})
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64")
    # Node records (336 bytes) are copied with vector moves rather than the
    # string instruction GCC picks for that size, which stalls the loads that
    # follow it in the step's node loops.
    target_compile_options(${name}_cloth PRIVATE -mmemcpy-strategy=vector_loop:1024:noalign,libcall:-1:noalign)
  endif()

  add_library(${name}_scene STATIC ${DRAPE_RENDER_SHARED} ${arg_RENDER})
  target_link_libraries(${name}_scene PUBLIC ${name}_cloth OpenGL::GL PkgConfig::GLU)

  add_library(${name}_shell STATIC ${DRAPE_SHELL_SHARED} ${arg_SHELL})
  target_link_libraries(${name}_shell PUBLIC ${name}_scene drape_platform_api)

  add_executable(${name} ${DRAPE_SHELL_MAIN})
  target_link_libraries(${name} PRIVATE ${name}_shell drape_platform_sdl)
  # Every program lands at the top of the build tree: build/release/drapeB.
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
endfunction()
