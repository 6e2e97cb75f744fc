#!/usr/bin/env bash
# The real end of the program, which the Qt Test stand-in only counts: the
# program alone in a folder without templates, on a private X server. The
# message box must wait for its answer; once answered, the program must be
# gone, with a failure status, having written nothing.
# Usage: program_end.sh <Fablotin executable>
# Exit status 77 (skipped) only where Xvfb, xdotool or xprop is not installed.
set -euo pipefail
program=$1
for tool in Xvfb xdotool xprop; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
fail() { echo "FAIL: $*"; exit 1; }

work=$(mktemp -d)
xvfb= fablotin=
stop() {
  [ -z "$fablotin" ] || kill -9 "$fablotin" 2>/dev/null || true
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap stop EXIT

# A private X server on a display number it picks itself, free of races with
# any other server of the machine; it writes the number once it is ready.
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb gave no display within 10 s"
export DISPLAY=":$(head -n 1 "$work/display")"
unset QT_QPA_PLATFORM
# No draft of the user's is offered or written.
export XDG_DATA_HOME="$work/donnees"
# Built with AddressSanitizer, the program meets the X keyboard library, whose
# reports are not the program's: the desktop tests' suppressions apply.
[ -z "${ASAN_OPTIONS:-}" ] || {
  export ASAN_OPTIONS="$ASAN_OPTIONS:suppressions=$(cd "$(dirname "$0")/../desktop" && pwd)/asan.supp"
  export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")/../desktop" && pwd)/lsan.supp"
}

# The program folder is the executable's own folder: a copy, as a link would
# lead back to the build's folder and its sample templates.
mkdir "$work/programme"
cp "$program" "$work/programme/Fablotin"
"$work/programme/Fablotin" &
fablotin=$!

# The message box of a folder without templates: titled as the main window,
# like the splash window shown meanwhile, but the one window that is modal.
modalBox() {
  for w in $(xdotool search --onlyvisible --name '^Fablotin$' 2>/dev/null); do
    if xprop -id "$w" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_MODAL; then
      echo "$w"
      return
    fi
  done
}
box=
for _ in $(seq 300); do
  box=$(modalBox)
  [ -n "$box" ] && break
  kill -0 "$fablotin" 2>/dev/null || fail "the program ended without showing its message"
  sleep 0.1
done
[ -n "$box" ] || fail "no message box within 30 s"

# Enter presses the box's only button, OK, once the box has the keyboard.
for _ in $(seq 100); do
  [ "$(xdotool getwindowfocus 2>/dev/null)" = "$box" ] && break
  sleep 0.1
done
[ "$(xdotool getwindowfocus 2>/dev/null)" = "$box" ] || fail "the message box never got the keyboard"
sleep 1
kill -0 "$fablotin" 2>/dev/null || fail "the program ended before its message was answered"
xdotool key Return

# Generous: the end is immediate once the box is answered.
for _ in $(seq 100); do
  kill -0 "$fablotin" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$fablotin" 2>/dev/null && fail "the program still runs 10 s after its message was answered"
status=0
wait "$fablotin" || status=$?
fablotin=
# A fatal stop: a failure status, and an end of the program's own, no signal.
[ "$status" -ne 0 ] && [ "$status" -lt 128 ] || fail "the program ended with status $status"
left=$(find "$work/programme" -mindepth 1 ! -name Fablotin)
[ -z "$left" ] || fail "the program left files behind: $left"
echo "program end: the message waited for its answer, then the program ended"
