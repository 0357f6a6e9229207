# Who makes HourMill and where it lives: what the Debian package, the AppStream metadata, the
# Windows version resource and the Windows installer all say, set once.
set(HOURMILL_HOMEPAGE "https://hourmill.example.org/" CACHE STRING "The project's home page")
set(HOURMILL_DEVELOPER "HourMill developers" CACHE STRING "Who makes HourMill")
set(HOURMILL_LICENSE "LicenseRef-proprietary" CACHE STRING "HourMill's licence (SPDX)")
set(HOURMILL_SUMMARY "calculator for durations with a paper tape")
set(HOURMILL_COPYRIGHT "Copyright (C) 2026 ${HOURMILL_DEVELOPER}")
