# Fails when a file of the platform layer includes a folder of the program above it: the
# program hands `win` its resources as a table, and `win` includes none of the program. Each
# row of the table: a folder (under ROOT), then the include prefixes no file under it may name.
set(rules
  "src/win: resources/ app/ tape/ calc/ clock/ zones/"
)

if(NOT ROOT)
  message(FATAL_ERROR "ROOT, the source tree to read, is not set")
endif()
set(broken "")
foreach(rule IN LISTS rules)
  string(REGEX MATCH "^[^:]*" folder "${rule}")
  string(REGEX REPLACE "^[^:]*: *" "" prefixes "${rule}")
  string(REGEX REPLACE " +" "|" prefixes "${prefixes}")
  file(GLOB_RECURSE files "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  if(NOT files)
    message(FATAL_ERROR "no sources under ${ROOT}/${folder}")
  endif()
  foreach(file IN LISTS files)
    file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line IN LISTS includes)
      if(line MATCHES "#[ \t]*include[ \t]*[\"<](${prefixes})")
        file(RELATIVE_PATH shown "${ROOT}" "${file}")
        string(APPEND broken "\n  ${shown}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(broken)
  message(FATAL_ERROR "files of the platform layer include the program above it:${broken}")
endif()
