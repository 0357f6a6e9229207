# The Windows build, cross-built with MinGW-w64 (cmake/toolchain-mingw-w64.cmake) and tested
# under Wine. Until win has a Windows backend, it holds only the libraries that depend on
# nothing, each with its tests; everything that reaches a window needs the Qt backend.

# The plain libraries, by folder: src/<name> and its tests in tests/<name>. The resources
# come first: they hold the ids that the others share.
set(HOURMILL_PLAIN_FOLDERS resources calc clock zones)
foreach(name IN LISTS HOURMILL_PLAIN_FOLDERS)
  add_subdirectory(src/${name})
endforeach()

option(HOURMILL_TESTS "Build the tests" ON)
if(NOT HOURMILL_TESTS)
  return()
endif()
enable_testing()

# GoogleTest from Debian's source package, compiled with the same toolchain (the host's
# libgtest cannot link into an .exe), without the project's warnings.
set(HOURMILL_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest source tree")
if(NOT EXISTS ${HOURMILL_GTEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "No GoogleTest source in ${HOURMILL_GTEST_SOURCE}: install the "
                      "googletest package, or set HOURMILL_GTEST_SOURCE")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
get_directory_property(hourmill_options COMPILE_OPTIONS)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "")
add_subdirectory(${HOURMILL_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "${hourmill_options}")

include(GoogleTest)

# hourmill_test(name source... LINK library...): as on Linux, a test executable linking only
# the libraries it names, and GoogleTest. Each case becomes a CTest test; both the listing and
# the run go through Wine (the toolchain's emulator).
function(hourmill_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LINK")
  add_executable(${name} ${arg_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${arg_LINK} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}
                                             ${PROJECT_SOURCE_DIR}/tests)
  gtest_discover_tests(${name} PROPERTIES TIMEOUT 120 DISCOVERY_TIMEOUT 60)
endfunction()
# Qt is not in this build at all, so there is nothing for the check of a test's libraries to find.
function(hourmill_no_qt)
endfunction()

# The zone tests take the C library's UTC calendar (timegm, gmtime_r) and the machine's zone
# database (TZ with zone names, tm_gmtoff) as their measure; the Windows C library has neither.
set(HOURMILL_PLAIN_TESTS ${HOURMILL_PLAIN_FOLDERS})
list(REMOVE_ITEM HOURMILL_PLAIN_TESTS zones)
foreach(name IN LISTS HOURMILL_PLAIN_TESTS)
  add_subdirectory(tests/${name})
endforeach()
