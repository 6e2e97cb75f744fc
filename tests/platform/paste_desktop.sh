#!/usr/bin/env bash
# Runs a Qt Test program on the xcb platform against a private X server, for
# the behaviours that belong to the real desktop (the X11 clipboard).
# Usage: paste_desktop.sh <test program> [its arguments]
# Exit status 77 (skipped) only where Xvfb is not installed.
set -euo pipefail
command -v Xvfb >/dev/null || { echo "SKIP: Xvfb is not installed"; exit 77; }

work=$(mktemp -d)
xvfb=
stop() {
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap stop EXIT

# A private X server on a display number it picks itself; it writes the
# number once it is ready.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || { echo "FAIL: Xvfb did not start: $(cat "$work/xvfb.log")"; exit 1; }
  sleep 0.1
done
[ -s "$work/display" ] || { echo "FAIL: Xvfb gave no display within 10 s"; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"
export QT_QPA_PLATFORM=xcb
# Under AddressSanitizer the xcb platform meets the X keyboard library, whose
# reports are not the program's: the desktop tests' suppressions apply.
[ -z "${ASAN_OPTIONS:-}" ] || {
  export ASAN_OPTIONS="$ASAN_OPTIONS:suppressions=$(cd "$(dirname "$0")/../desktop" && pwd)/asan.supp"
  export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")/../desktop" && pwd)/lsan.supp"
}
# Not exec: the X server is stopped once the test has ended, however it ends.
status=0
"$@" || status=$?
exit "$status"
