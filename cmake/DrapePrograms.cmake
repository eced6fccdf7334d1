# The programs, read from the one place that names them: the [program.NAME]
# tables of packaging/programs.toml, in their order there. Every list of the
# programs in the build, the tests, the benchmarks, drape-capture and the
# packaging comes from here; the scripts read the same tables
# (scripts/common.sh), and so do the Python tools (packaging/program_docs.py).
#
# Sets, for the whole tree:
#   DRAPE_PROGRAMS              the programs' names, in order
#   DRAPE_PROGRAM_KEYS_<name>   which keys move its scene objects: ball or node
#   DRAPE_PROGRAM_SUMMARY_<name> its one line for menus and package lists
#   DRAPE_BALL_PROGRAMS         the programs whose keys move a ball
#   DRAPE_NODE_PROGRAMS         the programs whose keys drag cloth nodes
#   DRAPE_PROGRAMS_HEADER       a generated header with the names for C++
#                               (drape_programs.h, below)
#
# Only the lines that matter are read: a table's header and its keys and
# summary lines, each on one line. packaging/program_docs.py checks the
# whole file with a real TOML reader (the test packaging.readme).
set(DRAPE_PROGRAMS_TOML ${PROJECT_SOURCE_DIR}/packaging/programs.toml)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${DRAPE_PROGRAMS_TOML})

file(STRINGS ${DRAPE_PROGRAMS_TOML} drape_toml_lines REGEX "^(\\[.*\\]|keys *= *\"[a-z]+\"|summary *= *\"[^\"]*\")$")
set(DRAPE_PROGRAMS)
set(DRAPE_BALL_PROGRAMS)
set(DRAPE_NODE_PROGRAMS)
set(drape_table "")
foreach(line IN LISTS drape_toml_lines)
  if(line MATCHES "^\\[program\\.([A-Za-z][A-Za-z0-9_]*)\\]$")
    set(drape_table ${CMAKE_MATCH_1})
    list(APPEND DRAPE_PROGRAMS ${drape_table})
  elseif(line MATCHES "^\\[")
    set(drape_table "")
  elseif(drape_table AND line MATCHES "^summary *= *\"([^\"]*)\"$")
    set(DRAPE_PROGRAM_SUMMARY_${drape_table} "${CMAKE_MATCH_1}")
  elseif(drape_table AND line MATCHES "^keys *= *\"(ball|node)\"$")
    set(DRAPE_PROGRAM_KEYS_${drape_table} ${CMAKE_MATCH_1})
    if(CMAKE_MATCH_1 STREQUAL "ball")
      list(APPEND DRAPE_BALL_PROGRAMS ${drape_table})
    else()
      list(APPEND DRAPE_NODE_PROGRAMS ${drape_table})
    endif()
  endif()
endforeach()
if(NOT DRAPE_PROGRAMS)
  message(FATAL_ERROR "${DRAPE_PROGRAMS_TOML} names no program ([program.NAME] tables)")
endif()
foreach(program IN LISTS DRAPE_PROGRAMS)
  if(NOT DRAPE_PROGRAM_KEYS_${program})
    message(FATAL_ERROR "${DRAPE_PROGRAMS_TOML}: [program.${program}] needs keys = \"ball\" or \"node\"")
  endif()
  if(NOT DRAPE_PROGRAM_SUMMARY_${program})
    message(FATAL_ERROR "${DRAPE_PROGRAMS_TOML}: [program.${program}] needs a summary on one line")
  endif()
endforeach()

# The names for C++ (drape-capture's list of programs and its help): an
# array in order, and the names as a sentence says them ("a, b or c").
set(drape_programs_array "")
set(drape_programs_words "")
list(LENGTH DRAPE_PROGRAMS drape_program_count)
set(drape_index 0)
foreach(program IN LISTS DRAPE_PROGRAMS)
  math(EXPR drape_index "${drape_index} + 1")
  if(drape_index GREATER 1)
    string(APPEND drape_programs_array ", ")
    if(drape_index EQUAL drape_program_count)
      string(APPEND drape_programs_words " or ")
    else()
      string(APPEND drape_programs_words ", ")
    endif()
  endif()
  string(APPEND drape_programs_array "\"${program}\"")
  string(APPEND drape_programs_words "${program}")
endforeach()
set(DRAPE_PROGRAMS_HEADER_DIR ${PROJECT_BINARY_DIR}/generated)
set(DRAPE_PROGRAMS_HEADER ${DRAPE_PROGRAMS_HEADER_DIR}/drape_programs.h)
configure_file(${PROJECT_SOURCE_DIR}/cmake/drape_programs.h.in ${DRAPE_PROGRAMS_HEADER} @ONLY)
unset(drape_toml_lines)
unset(drape_table)
unset(drape_index)

# drape_program_test_file(program file OUT): OUT is the program's own test
# file tests/variants/<program>/<file> where the program has one, or empty.
# A test that only some programs need (their own vector build of phase 3,
# their own soak rules) is there in their folders and nowhere else.
function(drape_program_test_file program file out)
  set(path ${PROJECT_SOURCE_DIR}/tests/variants/${program}/${file})
  if(EXISTS ${path})
    set(${out} ${path} PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

# Each program's own cases in the shared tests, where it has some:
# tests/variants/<program>/program_tests.cmake, read here with `program` set
# to the program's name, so that every room of the tests sees them. It sets
#   <program>_e2e_scene         the scene tests/variants/variants_e2e.py looks
#                               for once the window is open
#   <program>_pictures          captures held to golden pictures
#                               (tests/capture/golden/<program>-<name>.png),
#                               each "<name> <drape-capture options>"
#   <program>_pushed_at_random  ON where the cloth is pushed at random, so
#                               that a seed decides what it draws
foreach(program IN LISTS DRAPE_PROGRAMS)
  set(drape_program_tests ${PROJECT_SOURCE_DIR}/tests/variants/${program}/program_tests.cmake)
  if(EXISTS ${drape_program_tests})
    include(${drape_program_tests})
  endif()
endforeach()
unset(drape_program_tests)
unset(program)
