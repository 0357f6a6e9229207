# Fails when hourmill.exe (EXECUTABLE) has the system load, before its first line runs, a DLL
# beyond those a plain window loads anyway: each one more makes every start dearer under Wine.
# The dialogs, the spooler, the shell, OLE and accessibility are loaded at their first call
# (src/win/CMakeLists.txt), and a call added to the program must join them in their .def files.
cmake_minimum_required(VERSION 3.20)
execute_process(COMMAND ${OBJDUMP} -p ${EXECUTABLE} OUTPUT_VARIABLE headers RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} could not read ${EXECUTABLE}")
endif()
string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${headers}")
if(NOT imports)
  message(FATAL_ERROR "${EXECUTABLE} names no DLLs: not an executable objdump understands")
endif()
set(plain kernel32.dll user32.dll gdi32.dll msvcrt.dll advapi32.dll)
foreach(line IN LISTS imports)
  string(REGEX REPLACE "^DLL Name: *" "" dll "${line}")
  string(TOLOWER "${dll}" dll)
  if(NOT dll IN_LIST plain)
    message(FATAL_ERROR "${EXECUTABLE} loads ${dll} at start")
  endif()
endforeach()
message(STATUS "${EXECUTABLE} loads at start only ${imports}")
