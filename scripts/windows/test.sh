#!/usr/bin/env bash
# The Windows build under Wine (build-windows/, made by build.sh):
#  1. the cross-built Qt Test programs, through CTest, on the offscreen platform;
#  2. the portable folder's Fablotin.exe on a private X display: its main
#     window must show (screenshot in build-windows/screenshots/);
#  3. the installer, silent: the program where it says, the shortcuts, the
#     installed program starting, then the uninstaller removing it all.
# Wine's own prefix lives in the cache; nothing of the user's Wine is touched.
set -euo pipefail
source "$(dirname "$0")/common.sh"
here=$top/scripts/windows
out=$top/build-windows
build=$out/build
shots=$out/screenshots
mkdir -p "$shots"

export WINEPREFIX=$cache/wine WINEARCH=win64 WINEDEBUG=-all
# No Wine menu entries or file associations on the build machine.
export WINEDLLOVERRIDES="winemenubuilder.exe=d"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot -i >/dev/null 2>&1
  wineserver -w
fi

echo "== Qt Test programs under Wine"
ctest --test-dir "$build" --output-on-failure --timeout 300

echo "== Spelling: hunspell reads the portable folder's French dictionary"
portable=$out/portable/Fablotin
suggested=$(printf '\xc3\xa9l\xc3\xa9fan\nmaisom\n' | (cd "$portable" && wine fablotin-orthographe.exe) | tr -d '\r')
echo "$suggested"
grep -q $'^\xc3\xa9l\xc3\xa9fan\t.*\xc3\xa9l\xc3\xa9phant' <<<"$suggested"
grep -q $'^maisom\t.*maison' <<<"$suggested"

echo "== Fablotin.exe on a private display"
# Wine's processes of the runs above know no display: they end first.
wineserver -k || true
wineserver -w
# A display of its own: Xvfb picks a free number and tells it.
displayfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$displayfile" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -s "$displayfile" ] && break; sleep 0.2; done
display=:$(cat "$displayfile")
rm -f "$displayfile"
cleanup() {
  wineserver -k 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY=$display

# Waits up to a minute for a window whose title holds $1; fails otherwise.
wait_window() {
  for _ in $(seq 60); do
    if xdotool search --name "$1" >/dev/null 2>&1; then return 0; fi
    sleep 1
  done
  echo "no window \"$1\" after a minute" >&2
  return 1
}

# Starts a program folder's Fablotin.exe alone (no WINEPATH: the folder must
# hold every DLL it needs), shows its window, screenshots it, ends it.
try_program() {
  local exe=$1 shot=$2
  (cd "$(dirname "$exe")" && env -u WINEPATH -u QT_PLUGIN_PATH wine "$exe" >/dev/null 2>&1 &)
  wait_window Fablotin
  sleep 3
  import -window root "$shot"
  echo "screenshot: $shot"
  wineserver -k
  wineserver -w
}

try_program "$portable/Fablotin.exe" "$shots/portable.png"

echo "== Installer, silent"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
wine "$out/Fablotin-$version-setup.exe" /S
wineserver -w
installed="$WINEPREFIX/drive_c/Program Files/Fablotin"
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Fablotin"
for f in "$installed/Fablotin.exe" "$installed/platforms/qwindows.dll" "$installed/dictionnaires/fr.aff" \
         "$menu/Fablotin.lnk" "$menu/Espace enseignant.lnk"; do
  [ -f "$f" ] || { echo "not installed: $f" >&2; exit 1; }
done
try_program "$installed/Fablotin.exe" "$shots/installed.png"

wine "$installed/Désinstaller Fablotin.exe" /S
wineserver -w
# The uninstaller copies itself away and finishes on its own.
for _ in $(seq 30); do
  [ -e "$installed" ] || break
  sleep 1
done
if [ -e "$installed" ] || [ -e "$menu" ]; then
  echo "the uninstaller left files behind:" >&2
  find "$installed" "$menu" 2>/dev/null >&2
  exit 1
fi
echo "Windows tests passed"
