#!/usr/bin/env bash
# What a start costs with nobody typing: the processor time of the program
# and of its voice (speech-dispatcher and its output module, started for it)
# over the first ten seconds, and the program's memory then; then its memory
# once a sentence with a mistake is written in "Vous pouvez modifier le texte
# ici" (the dictionaries are read for it). Under Xvfb, with a private
# speech-dispatcher, over the sample templates; one line a run.
# Usage: scripts/startup_cost.sh [program] [runs]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$top/build/app/Fablotin}
runs=${2:-3}
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
export XDG_DATA_HOME=$folder/donnees XDG_RUNTIME_DIR=$folder/run XDG_CONFIG_HOME=$folder/config
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
cp "$program" "$folder/Fablotin"
cp -r "$(dirname "$program")"/dictionnaires "$folder/" 2>/dev/null || true
# The sample templates, not the folder's CMakeLists.txt, which would be listed as one.
find "$top/templates" -name '*.txt' ! -name CMakeLists.txt -exec cp -t "$folder/" {} +
ticks=$(getconf CLK_TCK)
xvfb-run -a -s "-screen 0 800x600x24" bash -s "$folder" "$runs" "$ticks" <<'SESSION'
# utime + stime of a process and its waited-for children, in clock ticks.
cpu_of() { awk '{ print $14 + $15 + $16 + $17 }' "/proc/$1/stat" 2>/dev/null || echo 0; }
# The same of the program's own, and of the children it waited for: the
# speech-dispatcher it started, before that one left to run on its own.
own_of() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }
children_of() { awk '{ print $16 + $17 }' "/proc/$1/stat" 2>/dev/null || echo 0; }
for _ in $(seq "$2"); do
  "$1/Fablotin" >/dev/null 2>&1 & program=$!
  sleep 10
  own=$(own_of "$program")
  voice=$(children_of "$program")
  # Only the voice started for this run: its environment names the run's folder.
  for pid in $(pgrep -f 'speech-dispatcher|sd_espeak-ng|sd_generic' || true); do
    grep -qz "XDG_RUNTIME_DIR=$1/run" "/proc/$pid/environ" 2>/dev/null || continue
    voice=$(( voice + $(cpu_of "$pid") ))
  done
  rss=$(awk '/VmRSS/ { print $2 }' "/proc/$program/status")
  # The answer box lies across the window's bottom, whose size is fixed.
  window=$(xdotool search --onlyvisible --name '^Fablotin$' | head -1)
  xdotool mousemove --window "$window" 320 420 click 1 type --delay 30 'Il etait une fois. '
  sleep 5
  written=$(awk '/VmRSS/ { print $2 }' "/proc/$program/status")
  echo "program $(( own * 1000 / $3 )) ms, voice $(( voice * 1000 / $3 )) ms of processor time;" \
       "memory $(( rss / 1024 )) MB, $(( written / 1024 )) MB once a sentence is written"
  kill "$program"; wait "$program" 2>/dev/null || true
  for pid in $(pgrep -f speech-dispatcher || true); do
    grep -qz "XDG_RUNTIME_DIR=$1/run" "/proc/$pid/environ" 2>/dev/null && kill "$pid"
  done
  sleep 1
done
SESSION
