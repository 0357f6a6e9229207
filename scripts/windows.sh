#!/usr/bin/env bash
# Cross-builds HourMill for Windows with MinGW-w64 into build-windows/ (the plain libraries
# with their tests, hourmill.exe, its zip and its MSI), runs the tests under Wine (installing
# what is missing first), then uses hourmill.exe as a person would (scripts/windows_smoke.sh),
# with pictures in build-windows/screenshots/, and installs, upgrades and uninstalls the MSI in
# a prefix of its own (scripts/windows_msi.sh). Wine runs in a prefix of the build's own and on a
# private X display, so neither ~/.wine nor the desktop is touched.
set -euo pipefail
self="$(cd "$(dirname "$0")" && pwd)/$(basename "$0")"
cd "$(dirname "$self")/.."
build=build-windows

if [ -z "${HOURMILL_WINDOWS_DISPLAY:-}" ]; then
  bash scripts/deps.sh windows
  # Everything that starts Wine runs on a display of its own: a window Wine opens (a crash
  # report, or a test's window) can neither reach the desktop nor wait for a person there.
  # A screen as large as a desktop's, in colour, for the program's windows and their pictures.
  HOURMILL_WINDOWS_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$self" "$@"
fi

export WINEPREFIX="$PWD/$build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# The test queue (scripts/cups.sh's) as CUPS's default for every Wine process: Wine's spooler
# takes CUPS's default as the prefix's each time it starts, and CUPS names LPDEST first.
export LPDEST=HourMill-PDF
cmake --preset windows >/dev/null
# One Wine server for the whole run, rather than one started (and timed out) per test.
mkdir -p "$WINEPREFIX"
wineserver -p
# A PDF printer for Print Tape, which Wine finds through CUPS.
# Inside CI's run the queue is already there (HOURMILL_PDF_DIR names its folder): it is the
# run's to stop, not this script's.
if [ -n "${HOURMILL_PDF_DIR:-}" ]; then
  pdfs=$HOURMILL_PDF_DIR
  trap 'wineserver -k 2>/dev/null || true' EXIT
else
  trap 'wineserver -k 2>/dev/null || true; bash scripts/cups.sh stop || true' EXIT
  pdfs=$(bash scripts/cups.sh start)
  CUPS_SERVER=$(bash scripts/cups.sh server)
  if [ -n "$CUPS_SERVER" ]; then export CUPS_SERVER; else unset CUPS_SERVER; fi
fi
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Preparing the Wine prefix in $WINEPREFIX"
  WINEARCH=win64 wineboot -i >"$build/wineboot.log" 2>&1 </dev/null ||
    { cat "$build/wineboot.log"; exit 1; }
  # No debugger for a program that crashes: it ends at once with a failing status, where
  # Wine's debugger would open a dialog, or let the program end with status 0.
  wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger \
    /t REG_SZ /d '' /f >/dev/null 2>&1 </dev/null
fi
# Wine draws the caption buttons with Marlett ("0 1 r" without it). Debian's Wine does not look
# where fonts-wine puts its faces, so the prefix gets its own copy of that one only: the others
# (Tahoma) would change the fonts of every dialog.
marlett=/usr/share/wine/fonts/marlett.ttf
if [ -f "$marlett" ] && ! cmp -s "$marlett" "$WINEPREFIX/drive_c/windows/Fonts/marlett.ttf"; then
  cp "$marlett" "$WINEPREFIX/drive_c/windows/Fonts/"
fi
# No window manager runs on this display, so Wine must not wait for one: a window it leaves
# to the manager waits two seconds for an answer each time it is hidden. Nor is there one to
# draw the frames: Wine draws them itself, caption and all, as the system does.
for setting in Managed Decorated; do
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v $setting /t REG_SZ /d N /f >/dev/null 2>&1 \
    </dev/null
done
# Wine's own services start with the first program and outlive it. Started here, away from
# any pipe, so that no test's output stays open (and the test "running") until the server ends.
wine cmd /c exit >/dev/null 2>&1 </dev/null
# The test queue is the prefix's default printer, whatever CUPS's default was when the prefix
# was made or is now: a job sent to the default must land where the smoke run looks for it.
wine reg add 'HKCU\Software\Microsoft\Windows NT\CurrentVersion\Windows' /v Device /t REG_SZ \
  /d 'HourMill-PDF,wineps.drv,CUPS:HourMill-PDF' /f >/dev/null 2>&1 </dev/null
cmake --build --preset windows -j8
# With arguments, only the tests they choose (`bash scripts/windows.sh -R Clock`), and no smoke run.
ctest --preset windows "$@"
(($#)) && exit 0
HOURMILL_SMOKE_PDFS="$pdfs" bash scripts/windows_smoke.sh
bash scripts/windows_msi.sh
ls -l build-windows/hourmill-*-windows.zip build-windows/hourmill-*-x64.msi
