#!/bin/sh
# Runs a Windows program under Wine in a prefix whose screen has another DPI
# (wine_dpi_prefix.sh), on an X server of its own whose screen is the other tests' (1024 x 768)
# at that DPI, so that the same windows fit on it; the prefix's Wine ends with the program.
#   run-at-dpi.sh PREFIX DPI WINE PROGRAM [ARGUMENT...]
set -u
if [ -z "${HOURMILL_DPI_DISPLAY:-}" ]; then
  width=$((1024 * $2 / 96)) height=$((768 * $2 / 96))
  HOURMILL_DPI_DISPLAY=1 exec xvfb-run -a -s "-screen 0 ${width}x${height}x24" sh "$0" "$@"
fi
prefix=$1 wine=$3
shift 3
sh "$(dirname "$0")/run-under-wine.sh" env WINEPREFIX="$prefix" WINEDEBUG=-all \
  WINEDLLOVERRIDES=mscoree,mshtml= "$wine" "$@"
status=$?
WINEPREFIX="$prefix" wineserver -k 2>/dev/null
exit $status
