#!/usr/bin/env bash
# Takes the README's picture of the editor: starts Fablotin under Xvfb and
# openbox in a copy of its program folder, picks the fairy tale, walks to its
# last question taking proposals, types an author, opens the editor as a pupil
# does (at the size the main window gives it), and saves the editor's window
# to docs/editor.png.
# Usage: scripts/screenshot-editor.sh [output.png]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$top/docs/editor.png}
bash "$top/scripts/setup.sh" run look
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$top/build" --target Fablotin
# The story the editor opens is written beside the program: a copy keeps
# the build folder clean.
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
# Drafts go to a folder of the run's own: none of the user's is offered or written.
export XDG_DATA_HOME=$folder/donnees
cp "$top"/build/app/Fablotin "$top"/build/app/*.txt "$folder"/

# Places are those of the main window's controls, in pixels from its corner.
xvfb-run -a -s "-screen 0 1024x768x24" bash -s "$folder/Fablotin" "$out" <<'SESSION'
openbox & wm=$!
sleep 1
"$1" & program=$!
sleep 3                                                 # the splash closes after 2 s
main=$(xdotool search --sync --onlyvisible --name '^Fablotin$' | head -1)
click() { xdotool mousemove --window "$main" "$1" "$2" click 1; sleep "$3"; }
click 330 30 1                                          # the second template
for _ in 1 2 3 4 5 6 7; do
  click 200 107 0.3                                     # a proposal
  click 376 366 0.6                                     # next question
done
click 200 92 0.3
click 300 488 0.2                                       # the author box
xdotool type --delay 30 "La classe de CM1"; sleep 0.3
click 560 482 2                                         # to the editor
editor=$(xdotool search --sync --onlyvisible --name 'Saisie/Modification de texte RTF' | head -1)
xdotool mousemove 0 0; sleep 0.5
import -window "$editor" "$2"
kill "$program" "$wm"
SESSION
echo "saved $out"
