# Cross-builds HourMill for 64-bit Windows with Debian's MinGW-w64 (the POSIX thread model, so
# std::thread and std::mutex work), and runs what it builds under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(HOURMILL_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${HOURMILL_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${HOURMILL_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${HOURMILL_MINGW_TRIPLE}-windres)

# Headers and libraries come from the MinGW tree only; programs (the build's own tools) from
# the host.
set(CMAKE_FIND_ROOT_PATH /usr/${HOURMILL_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C and C++ run-times and winpthread linked in, so an .exe runs with no MinGW DLL beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Test executables (GoogleTest's discovery at build time, and ctest) run under Wine, quietly,
# in a prefix of the build's own so that nothing in the user's ~/.wine is touched.
find_program(HOURMILL_WINE wine REQUIRED)
if(DEFINED ENV{WINEPREFIX})
  set(HOURMILL_WINEPREFIX "$ENV{WINEPREFIX}")
else()
  set(HOURMILL_WINEPREFIX "${CMAKE_BINARY_DIR}/wineprefix")
endif()
# Through run-under-wine.sh, so that what Wine starts for a test cannot hold ctest's pipe open.
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${CMAKE_CURRENT_LIST_DIR}/run-under-wine.sh env WINEPREFIX=${HOURMILL_WINEPREFIX}
        WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= ${HOURMILL_WINE})
