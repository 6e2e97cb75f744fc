#!/usr/bin/env bash
# The Windows build under Wine (build-windows/, made by build.sh):
#  1. the cross-built Qt Test programs, through CTest, on the offscreen platform;
#  2. the portable folder's Fablotin.exe on a private X display: its main
#     window must show (screenshot in build-windows/screenshots/); then a
#     story made as a pupil makes it, whose file must hold the same bytes as
#     the Linux program's for the same clicks, opened in the editor, written
#     as a PDF and saved;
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

echo "== Syllables: the portable folder's fablotin-syllabes"
cut=$(printf 'papillon\n\xc3\xa9cole\n' | (cd "$portable" && wine fablotin-syllabes.exe) | tr -d '\r')
[ "$cut" = $'pa-pi-llon\n\xc3\xa9-co-le' ] || { echo "fablotin-syllabes answered: $cut"; exit 1; }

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

echo "== A story made by Fablotin.exe, byte for byte the Linux program's"
# The Linux program, for the same clicks.
bash "$top/scripts/setup.sh" run
cmake -S "$top" -B "$out/linux" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$out/linux" --target Fablotin >/dev/null

# In a copy of a program folder, as a pupil: the second template, the first
# proposal of each question, an author, "Terminer"; the exported story is
# kept as export.rtf; then in the editor the PDF (its message closed with
# Enter) and "Enregistrer et quitter". Places are in pixels from the
# window's corner, the same on both systems.
make_story() {
  local folder=$1; shift
  (cd "$folder" && exec "$@" >/dev/null 2>&1) &
  story_pid=$!
  local main="" editor seen=0
  # The splash is captioned "Fablotin" too: the main window is the one left
  # once the splash has closed, alone for three seconds.
  for _ in $(seq 90); do
    sleep 1
    local shown
    shown=$(xdotool search --onlyvisible --name '^Fablotin$' 2>/dev/null || true)
    if [ -n "$shown" ] && [ "$(wc -l <<<"$shown")" -eq 1 ] && [ "$shown" = "$main" ]; then
      seen=$((seen + 1))
      [ "$seen" -ge 3 ] && break
    else
      main=$shown
      seen=0
    fi
  done
  [ "$seen" -ge 3 ] || { echo "no main window" >&2; return 1; }
  click() { xdotool mousemove --window "$1" "$2" "$3" click 1; sleep "$4"; }
  click "$main" 330 30 1
  for _ in 1 2 3 4 5 6 7; do
    click "$main" 200 107 0.3
    click "$main" 376 366 0.6
  done
  click "$main" 200 92 0.3
  click "$main" 300 488 0.2
  xdotool type --delay 30 "La classe de CM1"
  sleep 0.3
  click "$main" 560 482 3
  editor=$(timeout 60 xdotool search --sync --onlyvisible --name 'Saisie/Modification de texte RTF' | head -1)
  local story
  story=$(find "$folder" -maxdepth 1 -name 'La_classe_de_CM1*.rtf')
  [ -n "$story" ] || { echo "no story exported in $folder" >&2; return 1; }
  cp "$story" "$folder/export.rtf"
  click "$editor" 415 41 3 # PDF
  xdotool key Return
  sleep 1
  click "$editor" 322 41 3 # Enregistrer et quitter
}

linux_story=$(mktemp -d)
cp -r "$out/linux/app/Fablotin" "$out/linux/app/"*.txt "$out/linux/app/dictionnaires" "$linux_story/"
XDG_DATA_HOME=$linux_story/donnees make_story "$linux_story" ./Fablotin
kill "$story_pid"

windows_story=$(mktemp -d)
cp -r "$portable/." "$windows_story/"
# No draft of an earlier run is offered back.
rm -rf "$WINEPREFIX"/drive_c/users/*/AppData/Roaming/Fablotin
make_story "$windows_story" env -u WINEPATH -u QT_PLUGIN_PATH wine Fablotin.exe
import -window root "$shots/story.png"
wineserver -k
wineserver -w
cmp "$linux_story/export.rtf" "$windows_story/export.rtf"
pdf=$(find "$windows_story" -maxdepth 1 -name 'La_classe_de_CM1*.pdf')
[ "$(head -c 5 "$pdf")" = "%PDF-" ] || { echo "no PDF written" >&2; exit 1; }
saved=$(find "$windows_story" -maxdepth 1 -name 'La_classe_de_CM1*.rtf')
[ "$saved" -nt "$windows_story/export.rtf" ] || { echo "the editor did not save the story" >&2; exit 1; }
grep -q "La classe de CM1" "$saved"
echo "story: the same bytes on both systems; PDF and save written"
rm -rf "$linux_story" "$windows_story"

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
