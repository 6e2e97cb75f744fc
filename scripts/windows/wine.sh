#!/usr/bin/env bash
# Runs a Windows program of the build under Wine, in the cache's own Wine
# prefix, finding the cross-built Qt's DLLs and plugins and MinGW's runtime.
# CTest uses it as the cross-compiling emulator: wine.sh <program.exe> [args]
set -euo pipefail
source "$(dirname "$0")/common.sh"
export WINEPREFIX=${WINEPREFIX:-$cache/wine} WINEARCH=win64 WINEDEBUG=${WINEDEBUG:--all}
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot -i >/dev/null 2>&1
  wineserver -w
fi
gcc_dir=$(ls -d /usr/lib/gcc/$triple/*-posix | head -n1)
export WINEPATH="$(winepath -w "$qt_prefix/bin");$(winepath -w "$gcc_dir");$(winepath -w "/usr/$triple/lib")"
# Wine passes no QT_ variable to Windows programs: cmd sets the platform
# there (the plugins are found by the path built into the cross-built Qt).
# The program's path and arguments must then hold no space.
run=(wine)
if [ -n "${QT_QPA_PLATFORM:-}" ]; then
  run=(wine cmd /c "set QT_QPA_PLATFORM=$QT_QPA_PLATFORM&&")
fi
program=$(winepath -w "$1")
shift
# A Qt Test program's report, written to standard output under Wine, never
# reaches a pipe: it goes to a file, shown once the test ends.
if [[ $program == *\\tst_*.exe ]]; then
  report=$(mktemp)
  status=0
  "${run[@]}" "$program" "$@" -o "$(winepath -w "$report"),txt" || status=$?
  cat "$report"
  rm -f "$report"
  exit $status
fi
exec "${run[@]}" "$program" "$@"
