# The Windows build, cross-built with MinGW-w64 (cmake/toolchain-mingw-w64.cmake) and tested
# under Wine: the libraries that depend on nothing, each with its tests, and hourmill.exe on
# the Windows backend of win (src/win/win32), with its zip.

# The plain libraries, by folder: src/<name> and its tests in tests/<name>. The resources
# come first: they hold the ids that the others share.
set(HOURMILL_PLAIN_FOLDERS resources calc clock zones)

# ---- hourmill.exe and its zip ----------------------------------------------------------------
enable_language(RC)
# As on Linux, the calculators' folders come after the ones their dialogs build on.
add_subdirectory(src/resources)
add_subdirectory(src/calc)
add_subdirectory(src/win)
add_subdirectory(src/tape)
add_subdirectory(src/app)
add_subdirectory(src/clock)
add_subdirectory(src/zones)

set(HOURMILL_ICON ${PROJECT_SOURCE_DIR}/packaging/windows/hourmill.ico)
configure_file(packaging/windows/hourmill.rc.in ${CMAKE_BINARY_DIR}/hourmill.rc @ONLY)
add_executable(hourmill WIN32 src/app/main.cpp ${CMAKE_BINARY_DIR}/hourmill.rc)
target_link_libraries(hourmill PRIVATE hourmill_app)
set_target_properties(hourmill PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
set_source_files_properties(${CMAKE_BINARY_DIR}/hourmill.rc PROPERTIES OBJECT_DEPENDS
                            ${HOURMILL_ICON})

# The help pages beside the exe, where WinHelp opens them.
file(GLOB HOURMILL_HELP_PAGES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/resources/help/*)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/help.stamp
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/src/resources/help
          ${CMAKE_BINARY_DIR}/help
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/help.stamp
  DEPENDS ${HOURMILL_HELP_PAGES}
  COMMENT "Copying the help pages"
)
add_custom_target(hourmill_help ALL DEPENDS ${CMAKE_BINARY_DIR}/help.stamp)

# hourmill-<version>-windows.zip: the exe, the help pages and the zone lists, in one folder.
set(HOURMILL_ZIP_DIR ${CMAKE_BINARY_DIR}/zip/hourmill)
set(HOURMILL_ZIP ${CMAKE_BINARY_DIR}/hourmill-${PROJECT_VERSION}-windows.zip)
add_custom_command(
  OUTPUT ${HOURMILL_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/zip
  COMMAND ${CMAKE_COMMAND} -E make_directory ${HOURMILL_ZIP_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:hourmill> ${HOURMILL_ZIP_DIR}
  # The zip's exe without the build's debugging information.
  COMMAND ${CMAKE_STRIP} ${HOURMILL_ZIP_DIR}/hourmill.exe
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/src/resources/help
          ${HOURMILL_ZIP_DIR}/help
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/src/resources/zones/COUNTRY.TZT
          ${PROJECT_SOURCE_DIR}/src/resources/zones/US.TZT
          ${PROJECT_SOURCE_DIR}/src/resources/zones/EUROPE.TZT ${HOURMILL_ZIP_DIR}
  COMMAND ${CMAKE_COMMAND} -E chdir ${CMAKE_BINARY_DIR}/zip
          ${CMAKE_COMMAND} -E tar cf ${HOURMILL_ZIP} --format=zip hourmill
  DEPENDS hourmill ${HOURMILL_HELP_PAGES}
  COMMENT "Packing ${HOURMILL_ZIP}"
)
add_custom_target(hourmill_zip ALL DEPENDS ${HOURMILL_ZIP})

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

# hourmill_test(name source... LINK library... [TEST_FILTER pattern] [SERIAL] [LOCK resource]
#               [WHOLE]):
# as on Linux, a test executable linking only the libraries it names, and GoogleTest. Each case
# becomes a CTest test; both the listing and the run go through Wine (the toolchain's emulator).
# SERIAL: the tests type into the window in front, which must be their own, so they run one
# at a time. LOCK: the tests share what its name says, so that none runs beside another with it.
# WHOLE: the executable is run as one CTest test, for many small cases that type into no window:
# Wine starts once for all of them, not once a case; GoogleTest's output names the case that fails.
function(hourmill_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "SERIAL;WHOLE" "TEST_FILTER;LOCK" "LINK")
  add_executable(${name} ${arg_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${arg_LINK} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}
                                             ${PROJECT_SOURCE_DIR}/tests)
  if(arg_WHOLE)
    set(filter)
    if(arg_TEST_FILTER)
      set(filter --gtest_filter=${arg_TEST_FILTER})
    endif()
    add_test(NAME ${name} COMMAND ${name} ${filter})
    set_tests_properties(${name} PROPERTIES TIMEOUT 120)
    return()
  endif()
  set(filter)
  if(arg_TEST_FILTER)
    set(filter TEST_FILTER ${arg_TEST_FILTER})
  endif()
  set(serial)
  if(arg_SERIAL)
    set(serial RUN_SERIAL TRUE)
  endif()
  if(arg_LOCK)
    list(APPEND serial RESOURCE_LOCK ${arg_LOCK})
  endif()
  gtest_discover_tests(${name} ${filter} PROPERTIES TIMEOUT 120 ${serial} DISCOVERY_TIMEOUT 60)
endfunction()
# Qt is not in this build at all, so there is nothing for the check of a test's libraries to find.
function(hourmill_no_qt)
endfunction()

# The zones' time and file tests take the C library's UTC calendar (timegm, gmtime_r) and the
# machine's zone database (TZ with zone names, tm_gmtoff) as their measure; the Windows C
# library has neither. The reading of zone lists runs here too.
set(HOURMILL_PLAIN_TESTS ${HOURMILL_PLAIN_FOLDERS})
list(REMOVE_ITEM HOURMILL_PLAIN_TESTS zones)
foreach(name IN LISTS HOURMILL_PLAIN_TESTS)
  add_subdirectory(tests/${name})
endforeach()
hourmill_test(zones_list_tests tests/zones/zone_list_test.cpp LINK hourmill_zones)

# The tests of the program's own arithmetic that needs no window: the window's and the Keypad's
# geometry, the command line's answers, and the printed page's layout.
hourmill_test(app_geometry_tests tests/app/geometry_test.cpp tests/app/keypad_table_test.cpp
              tests/app/command_line_test.cpp LINK hourmill_app)
target_compile_definitions(app_geometry_tests PRIVATE HOURMILL_VERSION="${PROJECT_VERSION}")
hourmill_test(print_layout_tests tests/tape/print_layout_test.cpp LINK hourmill_tape)

# The Windows backend's own test platform, and its tests.
# Every source in testing/ is a hook of its own kind (input, screen, dialogs, clipboard, ...).
file(GLOB HOURMILL_WIN32_TESTING CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/win/win32/testing/*.cpp)
add_library(hourmill_win_testing STATIC EXCLUDE_FROM_ALL ${HOURMILL_WIN32_TESTING}
            ${PROJECT_SOURCE_DIR}/src/win/testing_answers.cpp)
target_link_libraries(hourmill_win_testing PUBLIC hourmill_win)
add_subdirectory(tests/win32)

# The Tape in a real list box, driven by keys, clicks and answered message boxes, and its files.
hourmill_test(tape_tests tests/tape/tape_test.cpp tests/tape/conversions_test.cpp
              LINK hourmill_tape hourmill_win_testing SERIAL)
target_include_directories(tape_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/tape)

# The main window, typed into and clicked. Left with the Qt build: a named pipe for the
# settings file (a Windows folder holds none).
hourmill_test(app_main_window_tests tests/app/main_window_test.cpp tests/app/tape_files_test.cpp
              LINK hourmill_app hourmill_win_testing SERIAL
              TEST_FILTER "-Cases/MainWindowSetAsideSettings.*/NamedPipe")
target_include_directories(app_main_window_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/app)
target_compile_definitions(app_main_window_tests PRIVATE
  HOURMILL_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")

# ---- Dialogs, menus and the calculators' dialogs ----------------------------------------------

# The platform's dialogs from the program's templates, and its menus and accelerators. The
# menu keys stay with the Qt build for now: the system's menu, opened by the first key, does not
# yet come back to this test for its next key under Wine.
hourmill_test(win_dialog_tests tests/win/dialog_test.cpp tests/win/menu_test.cpp
              LINK hourmill_win hourmill_win_testing SERIAL
              TEST_FILTER "-WinMenuTest.MenuKeysOpenThePopupAndItsOwnKeysChoose")
target_include_directories(win_dialog_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/win)
# The menu bar, the accelerators, the About box and the ids they share, on the real windows.
hourmill_test(app_commands_tests tests/app/commands_test.cpp tests/app/ids_test.cpp
              LINK hourmill_app hourmill_win_testing SERIAL)
target_include_directories(app_commands_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/app)
# The calculators' dialogs, opened from the Options menu. A Windows folder holds no named pipe
# to stand for a zone list that cannot be read.
hourmill_test(clock_dialog_tests tests/clock/clock_dialog_test.cpp
              LINK hourmill_app hourmill_win_testing SERIAL)
hourmill_test(zones_dialog_tests tests/zones/tz_dialog_test.cpp
              LINK hourmill_app hourmill_win_testing SERIAL
              TEST_FILTER "-TimeZoneDialogTest.ZoneButtonKeepsTheListInUseWhenTheChosenFileCannotBeRead")
target_include_directories(zones_dialog_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/zones)
# gmtime_r and localtime_r, which the C library offers under their POSIX names on request.
target_compile_definitions(zones_dialog_tests PRIVATE
  HOURMILL_ZONE_LIST_DIR="${CMAKE_BINARY_DIR}" _POSIX_THREAD_SAFE_FUNCTIONS=200112L)
add_dependencies(zones_dialog_tests hourmill_zone_lists)
foreach(name app_commands_tests clock_dialog_tests zones_dialog_tests)
  target_compile_definitions(${name} PRIVATE HOURMILL_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
endforeach()

# ---- Clipboard and help -----------------------------------------------------------------------

# Tests find the help pages where the build copies them for the program; Wine shows the
# build's folders on drive Z:.
target_compile_definitions(hourmill_win_testing PRIVATE
  HOURMILL_BUILD_HELP_DIR="Z:${CMAKE_BINARY_DIR}/help")
add_dependencies(hourmill_win_testing hourmill_help)
# The clipboard and the help viewer through win, as the program uses them.
hourmill_test(win_clipboard_help_tests tests/win/clipboard_test.cpp tests/win/help_test.cpp
              LINK hourmill_win hourmill_win_testing SERIAL)
target_include_directories(win_clipboard_help_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/win)

# ---- Tape files, file dialogs and settings ------------------------------------------------------


# The Tape's files, its file dialogs and the busy cursor. Left with the Linux build: a named
# pipe and a link to a device (a Windows folder holds neither) and a write-only file (Windows
# has none); a file name in UTF-8 on the disk (Windows keeps names in its own character set);
# a symbolic link (Wine's CreateSymbolicLink makes nothing).
hourmill_test(tape_file_tests tests/tape/files_test.cpp LINK hourmill_tape
                    hourmill_win_testing
                    TEST_FILTER "-Cases/TapeFilesOpenFailure.*/NamedPipe:Cases/TapeFilesOpenFailure.*/LinkToADevice:Cases/TapeFilesOpenFailure.*/WriteOnlyInAnotherFolder:TapeFiles.WindowsBytesRoundTripUnchanged:TapeFiles.SaveThroughALinkReplacesTheFileItNames" WHOLE)
target_include_directories(tape_file_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/tape)

# The settings, the replacing of a file and the character set, with no window. Left with the
# Linux build: named pipes and links to a device (a Windows folder holds neither), a link to
# nothing (Wine makes no symbolic links), and a read-only folder and an unreadable file (Windows
# lets the first be written and has no second).
hourmill_test(win_settings_tests tests/win/charset_test.cpp tests/win/profile_test.cpp
                    tests/win/file_replacement_test.cpp tests/win/regular_file_test.cpp
                    LINK hourmill_win_posix
                    TEST_FILTER "-Cases/ProfileSetAside.*/NamedPipe:Cases/ProfileSetAside.*/LinkToADevice:Cases/RegularFileRead.*/NamedPipe:Cases/RegularFileRead.*/LinkToADevice:Cases/FileReplacementRefusal.*/LinkToNothing:Profile.ReadOnlyDirectoryRefusesTheWriteAndKeepsTheOldFile:Profile.UnreadableFileIsNotReplaced" WHOLE)

# ---- Printing -------------------------------------------------------------------------------

# The printed files are read back by the host's poppler tools, which Wine starts.
add_library(hourmill_test_wine_shell STATIC EXCLUDE_FROM_ALL tests/support/wine_shell.cpp)
target_include_directories(hourmill_test_wine_shell PUBLIC ${PROJECT_SOURCE_DIR}/tests)

# Only the modeless dialog's tests type into the window in front; the rest run beside others,
# though one print job at a time: Wine's spoolers in two processes at once trip over each other.
hourmill_test(win_printing_tests tests/win/printing_test.cpp tests/win32/print_dialog_test.cpp
              LINK hourmill_win hourmill_win_testing hourmill_test_wine_shell
              TEST_FILTER "-ModelessDialog.*" LOCK wine_spooler)
gtest_discover_tests(win_printing_tests TEST_FILTER "ModelessDialog.*"
                     PROPERTIES TIMEOUT 120 RUN_SERIAL TRUE DISCOVERY_TIMEOUT 60)
target_include_directories(win_printing_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/win)
target_compile_definitions(win_printing_tests PRIVATE
  HOURMILL_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")

# Print Tape on the program's windows. The test of the print dialog a person types a PDF
# file's name into stays with the Qt build: the system's print dialog has no such box.
hourmill_test(app_print_tests tests/app/print_tape_test.cpp
              LINK hourmill_app hourmill_win_testing hourmill_test_wine_shell SERIAL
              TEST_FILTER "-PrintTapeTest.RealPrintDialogPrintsToTheFileTypedIntoIt")
target_include_directories(app_print_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/app)
target_compile_definitions(app_print_tests PRIVATE
  HOURMILL_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")

# ---- Screen readers -------------------------------------------------------------------------
# The hooks read the program as a reader does, through the system's accessibility.
target_link_libraries(hourmill_win_testing PRIVATE uuid oleacc ole32 oleaut32)
# Wine's list box tells a reader nothing when its selection moves (the system's list box on
# Windows reports the line it moves to, so the backend leaves that to it).
hourmill_test(app_accessibility_tests tests/app/accessibility_test.cpp
              LINK hourmill_app hourmill_win_testing SERIAL
              TEST_FILTER "-AccessibilityTest.TheTapeIsAListOfItsLinesWithTheSelectedOneReportedWhileBrowsing")
target_include_directories(app_accessibility_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/app)
hourmill_test(win_accessibility_tests tests/win/accessibility_test.cpp
              LINK hourmill_win hourmill_win_testing)
target_include_directories(win_accessibility_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/win)
hourmill_test(win32_reader_tests tests/win32/reader_test.cpp
              LINK hourmill_win hourmill_win_testing uuid oleacc ole32 oleaut32)

# ---- Sizes, pixels and the platform's own tests ----------------------------------------------

# The platform's own tests that go through win only: the list box, drawing, the screen and
# the test platform.
hourmill_test(win_platform_tests tests/win/listbox_test.cpp tests/win/gdi_test.cpp
              tests/win/screen_test.cpp tests/win/platform_test.cpp
              LINK hourmill_win hourmill_win_testing hourmill_resources)
target_include_directories(win_platform_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/win)
# The queue, keys and clicks: keys go to the window in front, which must be the test's own.
hourmill_test(win_input_tests tests/win/queue_test.cpp tests/win/input_test.cpp
              LINK hourmill_win hourmill_win_testing SERIAL)
target_include_directories(win_input_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/win)

# The main window on the system's own scale: the screen's pixels are the client's.
hourmill_test(app_scale_tests tests/app/scale_test.cpp LINK hourmill_app hourmill_win_testing
              SERIAL)
target_include_directories(app_scale_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/app)
target_compile_definitions(app_scale_tests PRIVATE
  HOURMILL_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
# The resources as the program loads them: strings, menus, icons and pictures.
hourmill_test(win_resources_tests tests/win/resources_test.cpp
              LINK hourmill_win hourmill_win_testing hourmill_resources)
target_include_directories(win_resources_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/win)
