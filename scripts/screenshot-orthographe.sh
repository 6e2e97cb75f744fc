#!/usr/bin/env bash
# Takes the README's picture of spell checking: starts Fablotin under Xvfb on
# its sample templates, types an answer with a mistake, right-clicks the
# underlined word and saves the screen with its menu to docs/orthographe.png.
# Usage: scripts/screenshot-orthographe.sh [output.png]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$top/docs/orthographe.png}
bash "$top/scripts/setup.sh" run look
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$top/build" --target Fablotin

# Drafts go to a folder of the run's own: none of the user's is offered or written.
donnees=$(mktemp -d)
trap 'rm -rf "$donnees"' EXIT
export XDG_DATA_HOME=$donnees

# Places are those of the window's controls, in pixels, from its corner.
xvfb-run -a -s "-screen 0 700x600x24" bash -s "$top/build/app/Fablotin" "$out" <<'SESSION'
openbox & wm=$!
sleep 1
"$1" & program=$!

sleep 3                                            # the splash closes after 2 s
w=$(xdotool search --sync --onlyvisible --name '^Fablotin$' | head -1)
X=$(xwininfo -id "$w" | awk '/Absolute upper-left X/ {print $4}')
Y=$(xwininfo -id "$w" | awk '/Absolute upper-left Y/ {print $4}')
at() { xdotool mousemove $((X + $1)) $((Y + $2)); }
at 330 30; xdotool click 1; sleep 1                # the second template
at 300 420; xdotool click 1; sleep 0.3             # the pupil's text
xdotool key ctrl+a
xdotool type --delay 30 "La prinsesse habitait un château au sommet d'une montagne."
sleep 1
at 80 408; xdotool click 3; sleep 1               # right click on the mistake
import -window root "$2"
kill "$program" "$wm"
SESSION
echo "saved $out"
