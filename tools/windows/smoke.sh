#!/usr/bin/env bash
# Starts the packed program as an organiser would, under Wine and Xvfb at
# 1366x768: the zip unpacked into a folder whose name has Chinese characters
# and a space, the main window up, a name draw run with the keys, the window
# closed and the results saved to the desktop folder; then this system's
# build checks the record the Windows program wrote (--verify). Screenshots
# of the main window, the draw and the save question are kept in
# dist-win/smoke/ to be looked at.
#   bash tools/windows/smoke.sh [ZIP]    (after build.sh; ZIP: the built one)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
. "$here/env.sh"
version=$(sed -n 's/^project(XinglanDraw VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
dist=${XL_WIN_DIST_DIR:-$root/dist-win}
host=${XINGLAN_BUILD_DIR:-$root/build}
name=xinglan-draw-$version-win64
zip=${1:-$dist/$name.zip}
[ -f "$zip" ] || { echo "No $zip: run bash tools/windows/build.sh" >&2; exit 1; }
start=$(date +%s)
work=$(mktemp -d /tmp/xinglan-smoke.XXXXXX)
export WINEPREFIX=$work/wine WINEDEBUG=-all
cleanup() { wineserver -k >/dev/null 2>&1 || true; rm -rf "$work"; }
trap cleanup EXIT
folder="$work/星澜 抽奖"
desk="$work/桌面"
shots=$dist/smoke
mkdir -p "$folder" "$desk" "$shots"
unzip -q "$zip" -d "$folder"
wineboot -i >/dev/null 2>&1
# The prefix's first processes (its server, its desktop) were started without
# a display: ended here, so that the program under Xvfb starts them anew
# there instead of drawing into a desktop that no screen shows.
wineserver -k >/dev/null 2>&1 || true
wineserver -w >/dev/null 2>&1 || true

cd "$folder/$name"
xvfb-run -a -s "-screen 0 1366x768x24" bash "$here/draw-session.sh" "$shots" \
  env XINGLAN_DESKTOP_DIR="Z:${desk//\//\\}" wine xinglan-draw.exe
record=$(find "$desk" -name '*.record.json' | head -1)
[ -n "$record" ] || { echo "The Windows program saved no record in the desktop folder" >&2; ls -la "$desk" >&2; exit 1; }
echo "Saved by the Windows program: $(cd "$desk" && ls | tr '\n' ' ')"
"$host/xinglan-draw" --verify "$record" --lists "$folder/$name/奖品名单"
echo "Smoke test under Wine passed in $(($(date +%s) - start)) s; screenshots in $shots"
