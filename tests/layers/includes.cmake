# Reads the includes of every source under SOURCE_DIR (src/) and fails where the program's
# layers leak: a folder that includes a folder it does not build on, or a folder above the
# platform layer that calls the system itself.
cmake_minimum_required(VERSION 3.25)

# The floors, bottom first: each folder and the folders it may include. A folder names only
# folders on the rows above it, so the include graph has no cycle and no arrow running back up.
set(floors
  "text:"
  "ids:"
  "win:text"
  "resources:ids win text"
  "calc:ids text"
  "clock:"
  "tape_text:"
  "zones:"
  "frame:ids win resources text"
  "files:frame ids win resources text"
  "tape:calc tape_text files frame ids win resources text"
  "cli:calc tape_text ids text"
  "clock_dialog:clock frame ids win resources text"
  "zones_dialog:zones files frame ids win resources text"
  "app:cli calc clock_dialog zones_dialog tape tape_text frame files ids win resources text"
)
# Headers of the system that only src/win may include, with what they are: everything else
# reaches the system through win's own headers. Every include is read, whatever preprocessor
# condition it stands under.
set(system_headers
  "^unistd\\.h$|^fcntl\\.h$|^sys/|^(pwd|grp|dirent|dlfcn|poll|pthread|sched|signal|spawn|termios|libgen|strings|fnmatch|glob|syslog|netdb|semaphore)\\.h$|^(arpa|net|netinet)/"
      "POSIX"
  "^(windows|winbase|windef|winuser|wingdi|winnt|winreg|winspool|winsock2?|ws2tcpip|commdlg|commctrl|dlgs|shellapi|shlobj|shlwapi|objbase|ole2|oleacc|oleauto|richedit|mmsystem|io|direct|process|conio|share)\\.h$"
      "Windows"
  "intrin\\.h$|^arm_neon\\.h$|^arm_sve\\.h$|^altivec\\.h$"
      "processor intrinsics"
  "^Q[A-Za-z]+$|^Qt[A-Za-z]*/|^q[a-z]+\\.h$"
      "Qt"
)
list(LENGTH system_headers count)
math(EXPR last_kind "${count} - 1")
# Headers of win that only the test hooks and the backends include: the program has no test seam.
set(seam_headers "^win/seam/" "^win/testing" "^win/qt/" "^win/win32/")

set(known)
set(faults)
foreach(row IN LISTS floors)
  string(REPLACE ":" ";" fields "${row}")
  list(GET fields 0 folder)
  set(may "")
  list(LENGTH fields n)
  if(n GREATER 1)
    list(GET fields 1 may)
    separate_arguments(may UNIX_COMMAND "${may}")
  endif()
  foreach(below IN LISTS may)
    if(NOT below IN_LIST known)
      list(APPEND faults "the floor of ${folder} names ${below}, which is not below it")
    endif()
  endforeach()
  list(APPEND known ${folder})
  set(may_${folder} ${may})
endforeach()

file(GLOB folders RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*)
foreach(folder IN LISTS folders)
  if(IS_DIRECTORY ${SOURCE_DIR}/${folder} AND NOT folder IN_LIST known)
    list(APPEND faults "src/${folder} has no floor in the table")
  endif()
endforeach()

set(read 0)
foreach(folder IN LISTS known)
  file(GLOB_RECURSE sources ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH shown ${SOURCE_DIR}/.. ${source})
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    math(EXPR read "${read} + 1")
    foreach(line IN LISTS includes)
      if(line MATCHES "#[ \t]*include[ \t]*\"(([a-z_0-9]+)/[^\"]*)\"")
        set(header ${CMAKE_MATCH_1})
        set(target ${CMAKE_MATCH_2})
        if(NOT folder STREQUAL "win")
          foreach(pattern IN LISTS seam_headers)
            if(header MATCHES "${pattern}")
              list(APPEND faults "${shown} includes ${header}, which is the platform's own or the tests'")
            endif()
          endforeach()
        endif()
        if(target IN_LIST known AND NOT target STREQUAL folder
           AND NOT target IN_LIST may_${folder})
          list(APPEND faults "${shown} includes ${target}/, which src/${folder} does not build on")
        endif()
      elseif(line MATCHES "#[ \t]*include[ \t]*<([^>]+)>" AND NOT folder STREQUAL "win")
        set(header ${CMAKE_MATCH_1})
        foreach(i RANGE 0 ${last_kind} 2)
          list(GET system_headers ${i} pattern)
          math(EXPR j "${i} + 1")
          list(GET system_headers ${j} kind)
          if(header MATCHES "${pattern}")
            list(APPEND faults
                 "${shown} includes <${header}> (${kind}): only src/win calls the system")
          endif()
        endforeach()
      endif()
    endforeach()
  endforeach()
endforeach()
if(read EQUAL 0)
  message(FATAL_ERROR "no sources under ${SOURCE_DIR}")
endif()
if(faults)
  # One line each, unwrapped, so that each can be read (and matched) whole.
  foreach(fault IN LISTS faults)
    message(STATUS "${fault}")
  endforeach()
  list(LENGTH faults count)
  message(FATAL_ERROR "${count} includes break the layers")
endif()
message(STATUS "${read} sources keep to their floors")
