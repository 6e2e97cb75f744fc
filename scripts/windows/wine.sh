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
export QT_PLUGIN_PATH=$(winepath -w "$qt_prefix/plugins")
exec wine "$@"
