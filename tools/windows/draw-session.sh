#!/usr/bin/env bash
# One organiser's session with the Windows program under Wine, on the X
# display in DISPLAY (an Xvfb at 1366x768): starts the program with COMMAND,
# waits for the main window, opens the name draw from the toolbar, draws once
# with the space bar, closes the draw window and saves the results (保存, then
# the message naming where they went). Screenshots main.png, draw.png and
# save.png go to SHOTS; the program's output to SHOTS/program.log. The caller
# checks what was saved.
#   draw-session.sh SHOTS COMMAND...     (run by smoke.sh and installer-test.sh)
set -u
shots=$1
shift
mkdir -p "$shots"
wait_for() {
  local w
  for _ in $(seq 90); do
    w=$(xdotool search --name "$1" 2>/dev/null | tail -1)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 1
  done
  return 1
}
"$@" >"$shots/program.log" 2>&1 &
main=$(wait_for 星澜转盘抽奖软件) || { echo "the main window did not come up" >&2; exit 1; }
sleep 3
import -window root "$shots/main.png"
eval "$(xdotool getwindowgeometry --shell "$main")"
# The name draw's button in the toolbar.
xdotool mousemove $((X + 150)) $((Y + 114)) click 1
draw=$(wait_for 姓名号码抽奖) || { echo "the name draw did not open" >&2; exit 1; }
sleep 3
xdotool windowfocus "$draw"
sleep 0.5
xdotool key space
sleep 3
xdotool key space
sleep 3
import -window root "$shots/draw.png"
xdotool key alt+F4
sleep 3
import -window root "$shots/save.png"
# 保存, then the message naming where the results went.
xdotool key Return
sleep 3
xdotool key Return
sleep 2
