# hourmill_test(): the one way a test executable is declared, for Linux and Windows alike.
#
#   hourmill_test(name source... LINK library...
#                 [SERIAL] [SERIAL_CASES pattern] [LOCK resource] [WHOLE]
#                 [SCALES scale...] [WINE_SCALES scale...]
#                 [NOT_ON_WINDOWS reason] [NOT_ON_LINUX reason]
#                 [SKIP_ON_WINDOWS pattern reason [pattern reason]...])
#
# A test executable linking only the libraries it names, and GoogleTest; each case becomes a
# CTest test. On Linux the windows are real but drawn on Qt's offscreen platform, each test
# process on a screen of its own; under Wine every test shares one X display.
#   SERIAL        the cases type into the window in front, which must be their own: on a shared
#                 display they run one at a time.
#   SERIAL_CASES  only the cases the pattern names do so (the rest run beside others).
#   LOCK          the cases share what the name says (Wine's spooler), so none runs beside
#                 another that holds it.
#   WHOLE         under Wine the executable runs as one CTest test: many small windowless
#                 cases start Wine once, not once a case; GoogleTest's output names the one that
#                 fails.
#   SCALES        the same cases once per screen scale (HOURMILL_SCALE tells them which), each
#                 with the prefix Scale<scale>: on Linux on a screen of that scale
#                 (QT_SCALE_FACTOR); under Wine the executable as one test (as WHOLE) in a
#                 prefix of its own whose screen has 96 x scale DPI, on an X server of its own
#                 (at 1, as any other test).
#   WINE_SCALES   the same under Wine only: where Qt's layout does not change with the scale,
#                 but the Windows backend's does.
#   NOT_ON_WINDOWS  the executable is built for Linux only, and why.
#   NOT_ON_LINUX  the executable is built for Windows only, and why.
#   SKIP_ON_WINDOWS  cases (a GoogleTest pattern) left out under Wine, each with its reason.
#
# Every declaration lands in a table (build/test_platforms.txt) that the suite checks: a test
# that one platform leaves out says why.

set(HOURMILL_TEST_TABLE ${CMAKE_BINARY_DIR}/test_platforms.txt)
file(WRITE ${HOURMILL_TEST_TABLE} "")

# On Linux every test runs with XDG_RUNTIME_DIR set to a folder of the run's own, made before
# the first test and removed after the last: without one Qt makes $TMPDIR/runtime-$USER, which
# outlives the run.
if(NOT WIN32)
  set(HOURMILL_TEST_RUNTIME_DIR ${CMAKE_BINARY_DIR}/test-runtime)
  add_test(NAME RuntimeFolder.Make
           COMMAND sh -c "rm -rf \"$1\" && mkdir -m 700 \"$1\"" - ${HOURMILL_TEST_RUNTIME_DIR})
  set_tests_properties(RuntimeFolder.Make PROPERTIES FIXTURES_SETUP hourmill_runtime)
  add_test(NAME RuntimeFolder.Remove COMMAND ${CMAKE_COMMAND} -E rm -rf ${HOURMILL_TEST_RUNTIME_DIR})
  set_tests_properties(RuntimeFolder.Remove PROPERTIES FIXTURES_CLEANUP hourmill_runtime)
endif()

# The same for the tests a folder declares with add_test() itself, once it has declared them all.
function(_hourmill_runtime_for_folder)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test IN LISTS tests)
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT
                 "XDG_RUNTIME_DIR=${HOURMILL_TEST_RUNTIME_DIR}")
    set_property(TEST ${test} APPEND PROPERTY FIXTURES_REQUIRED hourmill_runtime)
  endforeach()
endfunction()

# The environment of the tests gtest_discover_tests() finds, listed in the variable `list`
# once they are found: its PROPERTIES would take the variables after the first for names of
# properties, so they are set by a file CTest reads after the one that declares the tests.
function(_hourmill_test_environment list)
  set(environment "QT_QPA_PLATFORM=offscreen" "XDG_RUNTIME_DIR=${HOURMILL_TEST_RUNTIME_DIR}" ${ARGN})
  set(file ${CMAKE_CURRENT_BINARY_DIR}/${list}_environment.cmake)
  file(WRITE ${file}
       "foreach(test IN LISTS ${list})\n"
       "  set_tests_properties(\"\${test}\" PROPERTIES ENVIRONMENT \"${environment}\")\n"
       "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
endfunction()

function(hourmill_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "SERIAL;WHOLE" "SERIAL_CASES;LOCK;NOT_ON_WINDOWS;NOT_ON_LINUX"
                        "LINK;SCALES;WINE_SCALES;SKIP_ON_WINDOWS")
  list(LENGTH arg_SKIP_ON_WINDOWS skips)
  math(EXPR odd "${skips} % 2")
  if(odd)
    message(FATAL_ERROR "hourmill_test(${name}): SKIP_ON_WINDOWS takes a pattern and its reason")
  endif()
  if(arg_NOT_ON_WINDOWS)
    file(APPEND ${HOURMILL_TEST_TABLE} "${name}\tlinux\t${arg_NOT_ON_WINDOWS}\n")
  elseif(arg_NOT_ON_LINUX)
    file(APPEND ${HOURMILL_TEST_TABLE} "${name}\twindows\t${arg_NOT_ON_LINUX}\n")
  else()
    file(APPEND ${HOURMILL_TEST_TABLE} "${name}\tlinux windows\t\n")
    set(i 0)
    while(i LESS skips)
      list(GET arg_SKIP_ON_WINDOWS ${i} pattern)
      math(EXPR j "${i} + 1")
      list(GET arg_SKIP_ON_WINDOWS ${j} reason)
      file(APPEND ${HOURMILL_TEST_TABLE} "${name}:${pattern}\tlinux\t${reason}\n")
      math(EXPR i "${i} + 2")
    endwhile()
  endif()
  if((WIN32 AND arg_NOT_ON_WINDOWS) OR (NOT WIN32 AND arg_NOT_ON_LINUX))
    return()
  endif()

  add_executable(${name} ${arg_UNPARSED_ARGUMENTS})
  if(WIN32)
    # The program's manifest: the tests meet the screen's DPI as the program does.
    target_sources(${name} PRIVATE ${HOURMILL_MANIFEST_RC})
  endif()
  target_link_libraries(${name} PRIVATE ${arg_LINK} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}
                                             ${PROJECT_SOURCE_DIR}/tests)
  # The code under test is built as it ships; a test's own sources need no more than light
  # optimisation and line tables, and building them at -O2 with full debug information took
  # half of every build.
  target_compile_options(${name} PRIVATE $<$<CONFIG:RelWithDebInfo>:-O1 -g1>)
  if(NOT WIN32)
    get_property(deferred DIRECTORY PROPERTY HOURMILL_RUNTIME_DEFERRED)
    if(NOT deferred)
      set_property(DIRECTORY PROPERTY HOURMILL_RUNTIME_DEFERRED TRUE)
      cmake_language(DEFER CALL _hourmill_runtime_for_folder)
    endif()
    # A test that hangs (a modal loop nobody answers) fails instead of holding up the run.
    if(arg_SCALES)
      foreach(scale IN LISTS arg_SCALES)
        string(REPLACE "." "_" scale_name ${scale})
        gtest_discover_tests(${name} TEST_PREFIX "Scale${scale_name}."
          TEST_LIST ${name}_scale${scale_name}_TESTS
          PROPERTIES FIXTURES_REQUIRED hourmill_runtime TIMEOUT 120 DISCOVERY_TIMEOUT 60)
        _hourmill_test_environment(${name}_scale${scale_name}_TESTS "QT_SCALE_FACTOR=${scale}"
                                   "HOURMILL_SCALE=${scale}")
      endforeach()
    else()
      gtest_discover_tests(${name} TEST_LIST ${name}_TESTS
        PROPERTIES FIXTURES_REQUIRED hourmill_runtime TIMEOUT 120 DISCOVERY_TIMEOUT 60)
      _hourmill_test_environment(${name}_TESTS)
    endif()
    return()
  endif()

  # Under Wine.
  set(excluded)
  set(i 0)
  while(i LESS skips)
    list(GET arg_SKIP_ON_WINDOWS ${i} pattern)
    list(APPEND excluded ${pattern})
    math(EXPR i "${i} + 2")
  endwhile()
  list(JOIN excluded ":" excluded)
  # Each scale but 1 in a prefix of its own, made from the build's once: the DPI is the whole
  # prefix's, and the other tests share the build's. The tests of one prefix run one at a time.
  foreach(scale IN LISTS arg_SCALES arg_WINE_SCALES)
    string(REGEX MATCH "^([0-9]+)\\.?([0-9]*)$" matched ${scale})
    set(whole ${CMAKE_MATCH_1})
    set(fraction ${CMAKE_MATCH_2})
    if(NOT matched)
      message(FATAL_ERROR "hourmill_test(${name}): the scale ${scale} is no decimal number")
    endif()
    string(LENGTH "${fraction}" digits)
    string(REPEAT "0" ${digits} zeros)
    set(denominator "1${zeros}")
    if("${fraction}" STREQUAL "")
      set(fraction 0)
    endif()
    math(EXPR dpi "96 * ${whole} + 96 * ${fraction} / ${denominator}")
    if(dpi EQUAL 96)
      continue()
    endif()
    set(prefix ${CMAKE_BINARY_DIR}/wineprefix-dpi${dpi})
    get_property(made GLOBAL PROPERTY HOURMILL_WINE_DPI_PREFIXES)
    if(NOT dpi IN_LIST made)
      set_property(GLOBAL APPEND PROPERTY HOURMILL_WINE_DPI_PREFIXES ${dpi})
      add_test(NAME WinePrefix.Dpi${dpi}
               COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/wine_dpi_prefix.sh ${HOURMILL_WINE}
                       ${HOURMILL_WINEPREFIX} ${prefix} ${dpi})
      set_tests_properties(WinePrefix.Dpi${dpi} PROPERTIES FIXTURES_SETUP hourmill_wine_dpi${dpi}
                           TIMEOUT 120)
    endif()
    set(filter)
    if(excluded)
      set(filter --gtest_filter=-${excluded})
    endif()
    string(REPLACE "." "_" scale_name ${scale})
    add_test(NAME Scale${scale_name}.${name}
             COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/run-at-dpi.sh ${prefix} ${dpi} ${HOURMILL_WINE}
                     $<TARGET_FILE:${name}> ${filter})
    set_tests_properties(Scale${scale_name}.${name} PROPERTIES TIMEOUT 120
                         ENVIRONMENT HOURMILL_SCALE=${scale}
                         FIXTURES_REQUIRED hourmill_wine_dpi${dpi}
                         RESOURCE_LOCK wineprefix_dpi${dpi})
  endforeach()
  if(arg_WHOLE)
    set(filter)
    if(excluded)
      set(filter --gtest_filter=-${excluded})
    endif()
    add_test(NAME ${name} COMMAND ${name} ${filter})
    set_tests_properties(${name} PROPERTIES TIMEOUT 120)
    return()
  endif()
  set(lock)
  if(arg_LOCK)
    set(lock RESOURCE_LOCK ${arg_LOCK})
  endif()
  if(arg_SERIAL_CASES)
    # The serial cases, then the rest.
    set(serial_cases ${arg_SERIAL_CASES})
    set(rest ${arg_SERIAL_CASES})
    if(excluded)
      string(APPEND serial_cases "-${excluded}")
      string(APPEND rest ":${excluded}")
    endif()
    gtest_discover_tests(${name} TEST_FILTER "${serial_cases}"
      PROPERTIES TIMEOUT 120 RUN_SERIAL TRUE DISCOVERY_TIMEOUT 60)
    gtest_discover_tests(${name} TEST_FILTER "-${rest}"
      PROPERTIES TIMEOUT 120 ${lock} DISCOVERY_TIMEOUT 60)
    return()
  endif()
  set(filter)
  if(excluded)
    set(filter TEST_FILTER "-${excluded}")
  endif()
  set(serial)
  if(arg_SERIAL)
    set(serial RUN_SERIAL TRUE)
  endif()
  gtest_discover_tests(${name} ${filter} PROPERTIES TIMEOUT 120 ${serial} ${lock}
                       DISCOVERY_TIMEOUT 60)
endfunction()

# hourmill_no_qt(target [NAME test]): a check that the test executable `target` loads no Qt
# library, read from its dynamic section; the test is called `target`.LoadsNoQt unless named.
# The Windows build has no Qt at all, so there it checks nothing.
function(hourmill_no_qt target)
  if(WIN32)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "NAME" "")
  if(NOT arg_NAME)
    set(arg_NAME ${target}.LoadsNoQt)
  endif()
  add_test(NAME ${arg_NAME}
           COMMAND ${CMAKE_COMMAND} -DEXECUTABLE=$<TARGET_FILE:${target}>
                   -P ${PROJECT_SOURCE_DIR}/tests/no_qt.cmake)
endfunction()
