# Fails when the executable holds a symbol of the test hooks (win::testing), read with the
# build's own nm. A symbol every build of the program has shows that the listing was read.
execute_process(COMMAND ${NM} -C ${EXECUTABLE} OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${NM} could not read ${EXECUTABLE}")
endif()
if(NOT symbols MATCHES "win::RunProgram")
  message(FATAL_ERROR "${EXECUTABLE} lists no symbols of the program: stripped?")
endif()
string(REGEX MATCHALL "[^\n]*win::testing::[^\n]*" hooks "${symbols}")
if(hooks)
  list(JOIN hooks "\n" shown)
  message(FATAL_ERROR "the program holds test hooks:\n${shown}")
endif()
