#!/usr/bin/env bash
# Times how long the program takes from its start to its main window shown,
# under Xvfb, over its sample templates: one figure in milliseconds a run.
# The splash window is captioned "Fablotin" too: the main window is told
# from it by its width (642 pixels inside the frame).
# Usage: scripts/startup_time.sh [program] [runs]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$top/build/app/Fablotin}
runs=${2:-10}
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
# Drafts go to a folder of the run's own: none of the user's is offered or written.
export XDG_DATA_HOME=$folder/donnees
cp "$program" "$folder/Fablotin"
# The sample templates, not the folder's CMakeLists.txt, which would be listed as one.
find "$top/templates" -name '*.txt' ! -name CMakeLists.txt -exec cp -t "$folder/" {} +
xvfb-run -a -s "-screen 0 800x600x24" bash -s "$folder/Fablotin" "$runs" <<'SESSION'
for _ in $(seq "$2"); do
  start=$(date +%s%N)
  "$1" >/dev/null 2>&1 & program=$!
  main_window_shown() {
    for id in $(xdotool search --onlyvisible --name '^Fablotin$' 2>/dev/null); do
      xwininfo -id "$id" 2>/dev/null | grep -q '^  Width: 642$' && return 0
    done
    return 1
  }
  until main_window_shown; do sleep 0.005; done
  echo $(( ($(date +%s%N) - start) / 1000000 ))
  kill "$program"; wait "$program" 2>/dev/null || true
  sleep 2                                          # the voice's server settles or ends
done
SESSION
