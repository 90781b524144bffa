#!/usr/bin/env bash
# Tests the Windows installer as an organiser meets it, under Wine and Xvfb,
# in a fresh Wine prefix (and a throw-away home folder, which Wine links the
# user's desktop to):
#   1. Installed silently into a folder whose name has Chinese characters and
#      a space (setup.exe /S /D=...): the program lands there, its shortcuts
#      point there, it starts from its Start-menu shortcut and fills the
#      user's data folder from the starter data it carries; the uninstaller
#      removes it.
#   2. An older build installed into the default folder: per user (the
#      installer asks for no administrator rights, writes nothing outside the
#      user's profile and registry), the Start-menu folder and the desktop
#      shortcut. The organiser then changes a list and a setting. The newer
#      build installed over it replaces the program (no file of the older one
#      is left) and keeps the data folder byte for byte. Started from its
#      desktop shortcut it runs a name draw from the organiser's own list and
#      saves; this system's build checks the record it wrote (--verify).
#   3. The uninstaller removes the program, its folder, its shortcuts and its
#      registry entry and keeps the data folder and the results on the desktop.
#   4. Run elevated (Wine's user is an administrator), the installer adds the
#      inbound firewall rule for the installed program on private networks
#      only, and the uninstaller removes it (netsh stands in a probe that
#      writes down what it was asked).
#   bash tools/windows/installer-test.sh [SETUP.EXE]   (after build.sh)
# The older build is the same portable folder packed by the same script with
# an older version and one file of its own. Screenshots go to
# dist-win/installer-test/.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
. "$here/env.sh"
version=$(sed -n 's/^project(XinglanDraw VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
dist=${XL_WIN_DIST_DIR:-$root/dist-win}
host=${XINGLAN_BUILD_DIR:-$root/build}
name=xinglan-draw-$version-win64
setup=${1:-$dist/xinglan-draw-$version-setup.exe}
for f in "$setup" "$dist/$name/xinglan-draw.exe" "$dist/xinglan-draw.ico"; do
  [ -f "$f" ] || { echo "No $f: run bash tools/windows/build.sh" >&2; exit 1; }
done
[ -x "$host/xinglan-draw" ] || { echo "No $host/xinglan-draw: run bash tools/dev.sh build" >&2; exit 1; }
# Everything runs on one Xvfb screen, the Wine prefix's desktop included.
if [ -z "${XL_INSTALLER_TEST_XVFB:-}" ]; then
  XL_INSTALLER_TEST_XVFB=1 exec xvfb-run -a -s "-screen 0 1366x768x24" bash "$0" "$@"
fi
start=$(date +%s)
work=$(mktemp -d /tmp/xinglan-installer.XXXXXX)
shots=$dist/installer-test
rm -rf "$shots" && mkdir -p "$shots"
# A home of its own: Wine links the prefix's desktop and documents to it.
export HOME=$work/home WINEPREFIX=$work/wine WINEDEBUG=-all
# Wine takes its code page from this system's locale: a Chinese one, as on the
# organisers' Windows (code page 936). Under another, Wine resolves a
# shortcut into a folder with a Chinese name through its ANSI names ("??")
# and fails; Windows itself reads the Unicode names. The locale is made for
# this run, in its own folder.
mkdir -p "$work/locale"
localedef -i zh_CN -f UTF-8 "$work/locale/zh_CN.UTF-8" 2>/dev/null ||
  [ -f "$work/locale/zh_CN.UTF-8/LC_CTYPE" ] || { echo "installer-test: cannot make the zh_CN.UTF-8 locale (package locales)" >&2; exit 1; }
export LOCPATH=$work/locale LANG=zh_CN.UTF-8 LC_ALL=
# Shortcuts made in the prefix must not become menu entries of this system.
export WINEDLLOVERRIDES="winemenubuilder.exe=d"
mkdir -p "$HOME/Desktop"
cleanup() { wineserver -k >/dev/null 2>&1 || true; rm -rf "$work"; }
trap cleanup EXIT

step() { echo "== $*"; }
fail() { echo "installer-test: $*" >&2; exit 1; }
# Files with their digests, by path inside FOLDER.
digests() { (cd "$1" && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 -r sha256sum); }
winpath() { local p=$1; echo "Z:${p//\//\\}"; }
hex() { od -An -tx1 -v | tr -d ' \n'; }
# The shortcut SHORTCUT names FOLDER (a Windows path), which Wine keeps in
# UTF-16 in the shortcut's strings.
names_folder() { hex <"$1" | grep -q "$(printf '%s' "$2" | iconv -f UTF-8 -t UTF-16LE | hex)"; }
# Waits until every Wine process of the prefix has ended (an uninstaller
# started by /S runs from a copy of itself and returns at once).
settle() { timeout 120 wineserver -w || fail "Wine processes still running after 2 minutes"; }
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\xinglan-draw'
installed_version() { wine reg query "$key" /v DisplayVersion 2>/dev/null | tr -d '\r' | awk '$1 == "DisplayVersion" { print $3 }'; }
# Starts the program from SHORTCUT as a double click does, and waits for its
# main window; the program that runs must be INSTALLED\bin\xinglan-draw.exe
# (a Windows path). Wine's start does not wait for a shortcut's program, so
# the program is ended here once its window is up.
start_from() {
  local link=$1 exe="$2\\bin\\xinglan-draw.exe" running
  wine start /unix "$link" >>"$work/start.log" 2>&1 || fail "wine start $(basename "$link") failed"
  for _ in $(seq 90); do
    xdotool search --name 星澜转盘抽奖软件 >/dev/null 2>&1 && break
    sleep 1
  done
  # The programs of this prefix only: other Wine prefixes on the machine may
  # run the program from the same Windows path.
  running=""
  for pid in $(pgrep xinglan-draw || true); do
    if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX"; then
      running+=" $(tr '\0' ' ' <"/proc/$pid/cmdline")"
    fi
  done
  xdotool search --name 星澜转盘抽奖软件 >/dev/null 2>&1 || fail "no main window from $link (running: $running)"
  [[ "$running" == *" $exe"* ]] || fail "the shortcut $link started '$running', not $exe"
  wineserver -k >/dev/null 2>&1 || true
  settle
}

step "Fresh Wine prefix"
wineboot -i >/dev/null 2>&1
settle
user=$(id -un)
profile=$WINEPREFIX/drive_c/users/$user
profile_win="C:\\users\\$user"
data=$profile/AppData/Local/xinglan-draw
desktop=$(readlink -f "$profile/Desktop")
menu="$profile/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/星澜转盘抽奖"
desktop_link="$desktop/星澜转盘抽奖.lnk"
default_dir=$profile/AppData/Local/Programs/xinglan-draw
cp "$setup" "$work/setup.exe"
# Everything outside the user's profile, to see that the installs leave it alone.
outside() { (cd "$WINEPREFIX/drive_c" && find . -path ./users -prune -o -print | LC_ALL=C sort); }
outside >"$work/outside.before"

step "The installer asks for no administrator rights"
grep -aq 'requestedExecutionLevel level="asInvoker"' "$work/setup.exe" ||
  fail "the installer's manifest does not say asInvoker (it would ask for administrator rights)"

step "1. Install into a folder with a Chinese name and a space"
zh_win="$profile_win\\星澜 抽奖\\抽奖软件"
zh=$profile/星澜\ 抽奖/抽奖软件
# /D= must come last and unquoted, so the command line is handed over whole.
wine cmd /c "$(winpath "$work/setup.exe") /S /D=$zh_win" || fail "the installer ended with $?"
settle
[ -f "$zh/bin/xinglan-draw.exe" ] || fail "nothing installed in $zh"
[ ! -e "$default_dir" ] || fail "the installer ignored /D and installed into $default_dir"
for link in "$menu/星澜转盘抽奖.lnk" "$desktop_link"; do
  [ -f "$link" ] || fail "no shortcut $link"
  names_folder "$link" "$zh_win\\bin" || fail "the shortcut $link does not lead to $zh_win"
done
start_from "$menu/星澜转盘抽奖.lnk" "$zh_win"
[ -d "$data" ] || fail "the program from $zh made no data folder $data"
missing=$(cd "$zh/share/xinglan-draw" && find . -type f -exec sh -c 'cmp -s "$1" "$2/$1" || echo "$1"' _ {} "$data" \;)
[ -z "$missing" ] || fail "the first start did not fill the data folder with: $missing"
[ ! -e "$zh/bin/奖品名单" ] || fail "the installed program made its data folders beside itself"
echo "installed in $zh_win, started from the Start menu, data folder filled ($(find "$data" -type f | wc -l) files)"
wine "$zh/uninstall.exe" /S
settle
[ ! -e "$zh" ] || fail "the uninstaller left $zh: $(find "$zh" | head -5)"
[ ! -e "$menu" ] && [ ! -e "$desktop_link" ] || fail "the uninstaller left the shortcuts"
[ -d "$data" ] || fail "the uninstaller removed the data folder"

step "2. An older build, per user, into the default folder"
old_src=$work/old
cp -r "$dist/$name" "$old_src"
# A file only the older build has, to see that the newer one replaces the program.
echo old >"$old_src/xinglan-old-only.dll"
makensis -V1 -X"SetCompressor /FINAL zlib" -INPUTCHARSET UTF8 -DVERSION=0.9 -DSOURCE="$old_src" \
  -DOUTFILE="$work/old-setup.exe" -DICON="$dist/xinglan-draw.ico" "$here/installer.nsi"
wine "$work/old-setup.exe" /S || fail "the older installer ended with $?"
settle
[ -f "$default_dir/bin/xinglan-old-only.dll" ] || fail "the older build did not install into $default_dir"
[ "$(installed_version)" = 0.9 ] || fail "the uninstall entry under HKCU does not show version 0.9"
if wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\xinglan-draw' >/dev/null 2>&1; then
  fail "the installer wrote into HKEY_LOCAL_MACHINE"
fi
for link in "$menu/星澜转盘抽奖.lnk" "$menu/卸载 星澜转盘抽奖.lnk" "$desktop_link"; do
  [ -f "$link" ] || fail "no shortcut $link"
done
start_from "$menu/星澜转盘抽奖.lnk" "$profile_win\\AppData\\Local\\Programs\\xinglan-draw"
outside >"$work/outside.after"
diff "$work/outside.before" "$work/outside.after" >&2 || fail "the installs wrote outside the user's profile"

step "The organiser's own list and settings"
printf '升级甲\r\n升级乙\r\n升级丙\r\n升级丁\r\n升级戊\r\n升级己\r\n' | iconv -f UTF-8 -t GB18030 >"$data/奖品名单/姓名抽奖名单.txt"
printf '[大屏]\r\n放映屏幕=本机\r\n' | iconv -f UTF-8 -t GB18030 >"$data/xinglan.ini"
digests "$data" >"$work/data.before"

step "The newer build over the older one"
wine "$work/setup.exe" /S || fail "the installer ended with $?"
settle
[ "$(installed_version)" = "$version" ] || fail "the uninstall entry does not show version $version after the update"
[ ! -e "$default_dir/bin/xinglan-old-only.dll" ] || fail "the update left a file of the older build"
cmp -s "$default_dir/bin/xinglan-draw.exe" "$dist/$name/xinglan-draw.exe" || fail "the update did not replace the program"
digests "$data" >"$work/data.after"
diff "$work/data.before" "$work/data.after" >&2 || fail "the update changed the data folder"
[ -f "$desktop_link" ] || fail "no desktop shortcut after the update"

step "The updated program draws from the organiser's list and saves"
wineserver -k >/dev/null 2>&1 || true
bash "$here/draw-session.sh" "$shots" wine start /unix "$desktop_link" || fail "the draw session failed"
wineserver -k >/dev/null 2>&1 || true
settle
record=$(find "$desktop" -maxdepth 1 -name '*.record.json' | head -1)
[ -n "$record" ] || fail "the installed program saved no record on the desktop ($(ls "$desktop" | tr '\n' ' '))"
results=${record%.record.json}.txt
iconv -f GB18030 -t UTF-8 "$results" | grep -q '升级' || fail "the results do not come from the organiser's list: $(iconv -f GB18030 -t UTF-8 "$results")"
"$host/xinglan-draw" --verify "$record" --lists "$data/奖品名单"
[ "$(iconv -f GB18030 -t UTF-8 "$data/xinglan.ini")" = $'[大屏]\r\n放映屏幕=本机\r' ] || fail "the settings changed"

step "3. Uninstall"
digests "$data" >"$work/data.before"
digests "$desktop" | grep -v '\.lnk$' >"$work/desktop.before"
wine "$default_dir/uninstall.exe" /S
settle
[ ! -e "$default_dir" ] || fail "the uninstaller left $default_dir: $(find "$default_dir" | head -5)"
[ ! -e "$menu" ] || fail "the uninstaller left the Start-menu folder"
[ ! -e "$desktop_link" ] || fail "the uninstaller left the desktop shortcut"
if wine reg query "$key" >/dev/null 2>&1; then fail "the uninstaller left its registry entry"; fi
digests "$data" >"$work/data.after"
diff "$work/data.before" "$work/data.after" >&2 || fail "the uninstaller changed the data folder"
digests "$desktop" >"$work/desktop.after"
diff "$work/desktop.before" "$work/desktop.after" >&2 || fail "the uninstaller changed the desktop beyond its shortcut"

step "4. Elevated: the firewall rule for check-in from phones"
probe_log=$WINEPREFIX/drive_c/netsh-calls.log
x86_64-w64-mingw32-gcc -O2 -o "$work/netsh.exe" "$here/probes/netsh-probe.c" || fail "cannot build the netsh probe"
for sys in system32 syswow64; do
  [ -d "$WINEPREFIX/drive_c/windows/$sys" ] && cp "$work/netsh.exe" "$WINEPREFIX/drive_c/windows/$sys/netsh.exe"
done
rm -f "$probe_log"
# Wine would run its own netsh in place of a program of that name in system32.
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;netsh.exe=n"
wine "$work/setup.exe" /S || fail "the installer ended with $?"
settle
[ -f "$probe_log" ] || fail "the elevated installer asked netsh for nothing"
calls=$(tr -d '\r' <"$probe_log")
exe_win="$profile_win\\AppData\\Local\\Programs\\xinglan-draw\\bin\\xinglan-draw.exe"
grep -qF 'netsh.exe" advfirewall firewall add rule name="星澜抽奖 手机签到" dir=in action=allow program="'"$exe_win"'" profile=private enable=yes' <<<"$calls" ||
  fail "the installer did not add the rule for private networks only: $calls"
grep -q 'profile=public\|profile=any\|profile=domain' <<<"$calls" && fail "the installer opened more than private networks: $calls"
rm -f "$probe_log"
wine "$default_dir/uninstall.exe" /S
settle
calls=$(tr -d '\r' <"$probe_log" 2>/dev/null || true)
grep -qF 'advfirewall firewall delete rule name="星澜抽奖 手机签到"' <<<"$calls" ||
  fail "the uninstaller did not remove the firewall rule: $calls"
echo "firewall: the installer added the rule for private networks, the uninstaller removed it"

echo "Installer test under Wine passed in $(($(date +%s) - start)) s; screenshots in $shots"
