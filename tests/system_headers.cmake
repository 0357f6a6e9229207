# Fails when a source under SOURCE_DIR/src, outside src/win, includes a header of the system
# (POSIX, Windows, processor intrinsics, Qt): everything above `win` reaches the system through
# win's own headers. Every include is read, whatever preprocessor condition it stands under.
if(NOT IS_DIRECTORY "${SOURCE_DIR}/src")
  message(FATAL_ERROR "No source tree at ${SOURCE_DIR}/src")
endif()

# The headers no folder above `win` may include, with what they are.
set(forbidden
  "^unistd\\.h$|^fcntl\\.h$|^sys/|^(pwd|grp|dirent|dlfcn|poll|pthread|sched|signal|spawn|termios|libgen|strings|fnmatch|glob|syslog|netdb|semaphore)\\.h$|^(arpa|net|netinet)/"
      "POSIX"
  "^(windows|winbase|windef|winuser|wingdi|winnt|winreg|winspool|winsock2?|ws2tcpip|commdlg|commctrl|dlgs|shellapi|shlobj|shlwapi|objbase|ole2|oleacc|oleauto|richedit|mmsystem|io|direct|process|conio|share)\\.h$"
      "Windows"
  "intrin\\.h$|^arm_neon\\.h$|^arm_sve\\.h$|^altivec\\.h$"
      "processor intrinsics"
  "^Q[A-Za-z]+$|^Qt[A-Za-z]*/|^q[a-z]+\\.h$"
      "Qt"
)

file(GLOB_RECURSE sources LIST_DIRECTORIES false RELATIVE "${SOURCE_DIR}"
     "${SOURCE_DIR}/src/*.h" "${SOURCE_DIR}/src/*.hpp" "${SOURCE_DIR}/src/*.cpp"
     "${SOURCE_DIR}/src/*.cc" "${SOURCE_DIR}/src/*.c" "${SOURCE_DIR}/src/*.inc")
list(FILTER sources EXCLUDE REGEX "^src/win/")
if(NOT sources)
  message(FATAL_ERROR "No sources under ${SOURCE_DIR}/src")
endif()

set(found "")
foreach(source IN LISTS sources)
  file(STRINGS "${SOURCE_DIR}/${source}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
      continue()
    endif()
    set(header "${CMAKE_MATCH_1}")
    list(LENGTH forbidden count)
    math(EXPR last "${count} - 1")
    foreach(i RANGE 0 ${last} 2)
      list(GET forbidden ${i} pattern)
      math(EXPR j "${i} + 1")
      list(GET forbidden ${j} kind)
      if(header MATCHES "${pattern}")
        string(APPEND found "\n  ${source}: <${header}> (${kind})")
      endif()
    endforeach()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "System headers above win (only src/win may include them):${found}")
endif()
list(LENGTH sources checked)
message(STATUS "${checked} sources above win include no system header")
