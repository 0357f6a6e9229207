# What only the Windows build has (cross-built with MinGW-w64, cmake/toolchain-mingw-w64.cmake,
# and tested under Wine): the resource script that gives hourmill.exe its icon and version, the
# zip people unpack, the installer (MSI), and GoogleTest compiled from source with the same
# toolchain. Everything else is the one tree both platforms build.

# ---- The resource script, the zip and the installer ------------------------------------------
include(${PROJECT_SOURCE_DIR}/packaging/metadata.cmake)
set(HOURMILL_ICON ${PROJECT_SOURCE_DIR}/packaging/windows/hourmill.ico)
set(HOURMILL_MANIFEST ${PROJECT_SOURCE_DIR}/packaging/windows/hourmill.manifest)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/hourmill.rc.in
               ${CMAKE_BINARY_DIR}/hourmill.rc @ONLY)
target_sources(hourmill PRIVATE ${CMAKE_BINARY_DIR}/hourmill.rc)
set_source_files_properties(${CMAKE_BINARY_DIR}/hourmill.rc PROPERTIES OBJECT_DEPENDS
                            "${HOURMILL_ICON};${HOURMILL_MANIFEST}")
# The same manifest for the test executables (hourmill_test), which meet the DPI as the program.
set(HOURMILL_MANIFEST_RC ${CMAKE_BINARY_DIR}/manifest.rc)
file(WRITE ${HOURMILL_MANIFEST_RC} "1 24 \"${HOURMILL_MANIFEST}\"\n")

# The help pages and zone lists, as src/resources copies them beside the executable.
get_property(HOURMILL_HELP_PAGES GLOBAL PROPERTY HOURMILL_HELP_PAGES)
get_property(HOURMILL_ZONE_LISTS GLOBAL PROPERTY HOURMILL_ZONE_LISTS)
get_property(HOURMILL_HELP_DIR GLOBAL PROPERTY HOURMILL_HELP_DIR)

# hourmill-<version>-windows.zip: the exe, the help pages (each language's in its folder) and
# the zone lists, in one folder.
set(HOURMILL_ZIP_DIR ${CMAKE_BINARY_DIR}/zip/hourmill)
set(HOURMILL_ZIP ${CMAKE_BINARY_DIR}/hourmill-${PROJECT_VERSION}-windows.zip)
add_custom_command(
  OUTPUT ${HOURMILL_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/zip
  COMMAND ${CMAKE_COMMAND} -E make_directory ${HOURMILL_ZIP_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:hourmill> ${HOURMILL_ZIP_DIR}
  # The zip's exe without the build's debugging information.
  COMMAND ${CMAKE_STRIP} ${HOURMILL_ZIP_DIR}/hourmill.exe
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${HOURMILL_HELP_DIR} ${HOURMILL_ZIP_DIR}/help
  COMMAND ${CMAKE_COMMAND} -E copy ${HOURMILL_ZONE_LISTS} ${HOURMILL_ZIP_DIR}
  COMMAND ${CMAKE_COMMAND} -E chdir ${CMAKE_BINARY_DIR}/zip
          ${CMAKE_COMMAND} -E tar cf ${HOURMILL_ZIP} --format=zip hourmill
  DEPENDS hourmill hourmill_help ${HOURMILL_HELP_PAGES} ${HOURMILL_ZONE_LISTS}
  COMMENT "Packing ${HOURMILL_ZIP}"
)
add_custom_target(hourmill_zip ALL DEPENDS ${HOURMILL_ZIP})

# hourmill-<version>-x64.msi, from the zip's folder: the same files, installed per machine.
find_program(WIXL wixl REQUIRED)
set(HOURMILL_MSI_SOURCES ${PROJECT_SOURCE_DIR}/packaging/windows)
set(HOURMILL_MSI ${CMAKE_BINARY_DIR}/hourmill-${PROJECT_VERSION}-x64.msi)
set(HOURMILL_MSI_SETTINGS ${CMAKE_BINARY_DIR}/msi-settings.cmake)
file(CONFIGURE OUTPUT ${HOURMILL_MSI_SETTINGS} @ONLY CONTENT [[
set(WIXL "@WIXL@")
set(WXS "@HOURMILL_MSI_SOURCES@/hourmill.wxs")
set(ICON "@HOURMILL_ICON@")
set(FILES "@HOURMILL_ZIP_DIR@")
set(WORK "@CMAKE_BINARY_DIR@/msi")
set(VERSION "@PROJECT_VERSION@")
set(OUTPUT "@HOURMILL_MSI@")
set(MANUFACTURER "@HOURMILL_DEVELOPER@")
set(SUMMARY "@HOURMILL_SUMMARY@")
set(HOMEPAGE "@HOURMILL_HOMEPAGE@")
]])
add_custom_command(
  OUTPUT ${HOURMILL_MSI}
  COMMAND ${CMAKE_COMMAND} -DSETTINGS=${HOURMILL_MSI_SETTINGS}
          -P ${HOURMILL_MSI_SOURCES}/msi.cmake
  # The zip's folder by the zip's target, which makes it; the zip itself is not named here, so
  # that its rule runs in that target alone, never twice at once.
  DEPENDS hourmill_zip hourmill ${HOURMILL_HELP_PAGES} ${HOURMILL_ZONE_LISTS}
          ${HOURMILL_MSI_SETTINGS} ${HOURMILL_MSI_SOURCES}/hourmill.wxs
          ${HOURMILL_MSI_SOURCES}/msi.cmake ${HOURMILL_ICON}
  COMMENT "Building ${HOURMILL_MSI}"
)
add_custom_target(hourmill_msi ALL DEPENDS ${HOURMILL_MSI})

# ---- GoogleTest ----------------------------------------------------------------------------
# From Debian's source package, compiled with the same toolchain (the host's libgtest cannot
# link into an .exe), without the project's warnings.
if(HOURMILL_TESTS)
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
endif()
