# cmake -D NM=nm -D BINARY=path -P check_gl_call_recorder.cmake
#
# An executable that links the GL call recorder must define every GL and GLU
# function it calls: one it still imports from the system bypasses the
# recorder, and its calls would be missing from every trace without a word.
# The GLX functions belong to the window system, not to the drawing.
execute_process(COMMAND ${NM} -D --undefined-only ${BINARY}
  OUTPUT_VARIABLE symbols ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} could not read ${BINARY}: ${errors}")
endif()
string(REGEX MATCHALL "[ \t]glu?[A-Z][A-Za-z0-9_]*" imported "${symbols}")
list(TRANSFORM imported STRIP)
list(FILTER imported EXCLUDE REGEX "^glX")
if(imported)
  list(JOIN imported ", " names)
  message(FATAL_ERROR "${BINARY} calls GL or GLU functions that tests/support/gl_call_recorder.cpp "
    "does not define, so its traces would miss them: ${names}")
endif()
