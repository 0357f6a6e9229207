# Fails when the executable holds a name of the test seam: the test hooks, the stand-in they
# install in a backend, the faults they inject, the view of the program's state that tests read.
# Read with the build's own tools: nm -C for the symbols (functions, data, type names and
# tables), strings for every text in the file. NM, OBJCOPY, STRINGS and EXECUTABLE are given;
# INSTRUMENTED when the build checks itself with the sanitizers.
#
# Each name says where it may not appear:
#   anywhere  in the symbols, nor in any text of the file, its debugging information included;
#   loaded    in the symbols, nor in any text of what the program loads (the file without its
#             debugging information, as the Windows zip ships it).
# The stand-in's interface is "loaded" only: the backends hold a pointer to it, so the
# debugging information names its type, but its table, its type name and its functions are
# made with the hooks alone. Under the sanitizers, which check the type of every object a call
# goes to, the program holds its type name too: the "loaded" names are left unchecked there
# (that build is not shipped).
cmake_minimum_required(VERSION 3.25)

set(forbidden
  "win::testing|anywhere"    # the hooks' namespace, demangled
  "3win7testing|anywhere"    # and mangled
  "TestPerson|anywhere"      # the stand-in the hooks install
  "CurrentPerson|anywhere"
  "StandIns|anywhere"        # the stand-ins once kept on a backend's platform object
  "failNext|anywhere"        # fault switches
  "FailNext|anywhere"
  "ShellView|anywhere"       # the program's state as tests see it
  "CurrentShell|anywhere"
  "HandlesCommand|anywhere"
  "KeyAtPoint|anywhere"
  "StandIn|loaded"           # the interface the backends answer through
)

foreach(tool NM OBJCOPY STRINGS EXECUTABLE)
  if(NOT ${tool})
    message(FATAL_ERROR "no ${tool} given")
  endif()
endforeach()

execute_process(COMMAND ${NM} -C ${EXECUTABLE} OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${NM} could not read ${EXECUTABLE}")
endif()
# A symbol every build of the program has shows that the listing was read.
if(NOT symbols MATCHES "win::RunProgram")
  message(FATAL_ERROR "${EXECUTABLE} lists no symbols of the program: stripped?")
endif()

execute_process(COMMAND ${STRINGS} -a ${EXECUTABLE} OUTPUT_VARIABLE allTexts
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${STRINGS} could not read ${EXECUTABLE}")
endif()
get_filename_component(name ${EXECUTABLE} NAME)
set(loadedCopy ${CMAKE_CURRENT_BINARY_DIR}/${name}.without-debug)
execute_process(COMMAND ${OBJCOPY} --strip-debug ${EXECUTABLE} ${loadedCopy}
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${OBJCOPY} could not copy ${EXECUTABLE} without its debugging information")
endif()
execute_process(COMMAND ${STRINGS} -a ${loadedCopy} OUTPUT_VARIABLE loadedTexts RESULT_VARIABLE failed)
file(REMOVE ${loadedCopy})
if(failed)
  message(FATAL_ERROR "${STRINGS} could not read the copy of ${EXECUTABLE}")
endif()
# The window's caption shows that the texts were read.
if(NOT loadedTexts MATCHES "HourMill")
  message(FATAL_ERROR "${STRINGS} found no text of the program in ${EXECUTABLE}")
endif()

set(found)
foreach(entry IN LISTS forbidden)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 word)
  list(GET entry 1 scope)
  if(INSTRUMENTED AND scope STREQUAL "loaded")
    continue()
  endif()
  string(REPLACE "." "\\." pattern "${word}")
  string(REGEX MATCHALL "[^\n]*${pattern}[^\n]*" hits "${symbols}")
  foreach(hit IN LISTS hits)
    list(APPEND found "symbol: ${hit}")
  endforeach()
  if(scope STREQUAL "anywhere")
    set(texts "${allTexts}")
  else()
    set(texts "${loadedTexts}")
  endif()
  string(REGEX MATCHALL "[^\n]*${pattern}[^\n]*" hits "${texts}")
  foreach(hit IN LISTS hits)
    list(APPEND found "text (${scope}): ${hit}")
  endforeach()
endforeach()
if(found)
  list(REMOVE_DUPLICATES found)
  list(JOIN found "\n" shown)
  message(FATAL_ERROR "the program holds names of the test seam:\n${shown}")
endif()
