#!/usr/bin/env bash
# Takes the README's picture of the main window: starts Fablotin under Xvfb on
# its sample templates, picks the fairy tale, walks to its last question taking
# proposals, types an author, and saves the screen to docs/fablotin.png.
# Usage: scripts/screenshot.sh [output.png]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$top/docs/fablotin.png}
bash "$top/scripts/setup.sh" run look
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$top/build" --target Fablotin

# Under Xvfb there is no sound card: the voice gets folders of its own and
# speaks into libao's null output, so that the speaker buttons show as on a
# pupil's machine.
voix=$(mktemp -d)
mkdir -p "$voix/config" "$voix/runtime" "$voix/cache"
cp -r /etc/speech-dispatcher "$voix/config/"
echo 'AudioOutputMethod "libao"' >> "$voix/config/speech-dispatcher/speechd.conf"
echo 'default_driver=null' > "$voix/.libao"
fin() {
  pid=$(cat "$voix/runtime/speech-dispatcher/pid/speech-dispatcher.pid" 2>/dev/null || true)
  [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
  rm -rf "$voix"
}
trap fin EXIT

# Places are those of the window's controls, in pixels.
# Drafts too go to that folder: none of the user's is offered or written.
HOME=$voix XDG_CONFIG_HOME=$voix/config XDG_RUNTIME_DIR=$voix/runtime XDG_CACHE_HOME=$voix/cache XDG_DATA_HOME=$voix/donnees \
xvfb-run -a -s "-screen 0 642x515x24" bash -s "$top/build/app/Fablotin" "$out" <<'SESSION'
"$1" & program=$!
sleep 3                                            # the splash closes after 2 s
xdotool mousemove 330 30 click 1; sleep 1          # the second template
for _ in 1 2 3 4 5 6 7; do
  xdotool mousemove 200 107 click 1; sleep 0.3     # a proposal
  xdotool mousemove 376 366 click 1; sleep 0.6     # next question
done
xdotool mousemove 200 92 click 1; sleep 0.3
xdotool mousemove 300 488 click 1; sleep 0.2       # the author box
xdotool type --delay 30 "La classe de CM1"; sleep 0.5
import -window root "$2"
kill "$program"
SESSION
echo "saved $out"
