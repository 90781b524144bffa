#!/bin/bash
# Runs a test program on a display of two X screens (1366x768 and 1920x1080,
# no Xinerama, so Qt sees two screens) started for it, and ends that display
# afterwards. Exits 77 (skipped) when Xvfb is not installed.
set -u
program=$1
shift
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "Xvfb is not installed: the two-screen test is skipped"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Xvfb picks a free display number itself and writes it to the given descriptor.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1366x768x24 -screen 1 1920x1080x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
exec 3>&-
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
if [ ! -s "$work/display" ]; then
  echo "Xvfb did not start:"
  cat "$work/xvfb.log"
  kill "$xvfb" 2>/dev/null
  exit 1
fi
display=:$(head -n1 "$work/display")
DISPLAY=$display QT_QPA_PLATFORM=xcb "$program" "$@"
status=$?
kill "$xvfb" 2>/dev/null
wait "$xvfb" 2>/dev/null
exit $status
