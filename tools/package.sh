#!/usr/bin/env bash
# Builds the Debian package of Xinglan Draw and checks it as a user would get it.
#   tools/package.sh [BUILD_DIR [OUT_DIR]]
#
#   BUILD_DIR  a finished build (default: build/ of the repository)
#   OUT_DIR    where the .deb is left (default: BUILD_DIR/package)
#
# 1. `cpack -G DEB` makes the package (dependencies from dpkg-shlibdeps).
# 2. lintian (no errors allowed), desktop-file-validate and appstreamcli
#    validate check it.
# 3. The package is unpacked with `dpkg -x` into a throw-away root and the
#    installed program is started headless (offscreen, a fresh HOME, quitting
#    as soon as its window shows): it must create the user's data folder and
#    fill it with the installed starter data; a second start must leave the
#    user's own changes alone; a home folder that cannot be written must be
#    named on standard error.
#
# XL_KEEP_WORK=1 keeps the scratch folder (the unpacked root, the logs).
#
# Needs dpkg-dev, fakeroot, file, lintian, desktop-file-utils and appstream
# (tools/dev.sh installs them). CTest runs this script as the test
# "package_deb"; it takes well under a minute.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
out=${2:-$build/package}

fail() { echo "package.sh: $*" >&2; exit 1; }
step() { echo "== $*"; }

missing=()
for tool in cpack dpkg-deb dpkg-shlibdeps lintian desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
[ ${#missing[@]} -eq 0 ] || fail "missing: ${missing[*]} (run tools/dev.sh build, which installs them)"
[ -x "$build/xinglan-draw" ] || fail "no finished build in $build (run tools/dev.sh build first)"

work=$(mktemp -d)
trap '[ -n "${XL_KEEP_WORK:-}" ] && echo "kept $work" || rm -rf "$work"' EXIT
start=$(date +%s)

step "Building the package"
rm -f "$out"/xinglan-draw_*.deb
mkdir -p "$out"
(cd "$build" && cpack -G DEB -B "$work/cpack" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
debs=("$work"/cpack/xinglan-draw_*.deb)
[ -f "${debs[0]}" ] || fail "cpack made no package"
mv "${debs[0]}" "$out/"
deb="$out/$(basename "${debs[0]}")"
echo "$deb ($(du -k "$deb" | cut -f1) KiB)"
dpkg-deb --field "$deb" Depends

step "lintian"
lintian "$deb" >"$work/lintian.log" 2>&1 || true
cat "$work/lintian.log"
if grep -q '^E:' "$work/lintian.log"; then
  fail "lintian reports errors"
fi
echo "lintian: $(grep -c '^E:' "$work/lintian.log" || true) errors, $(grep -c '^W:' "$work/lintian.log" || true) warnings"

step "Unpacking into a throw-away root"
root="$work/root"
dpkg -x "$deb" "$root"
for f in usr/bin/xinglan-draw \
         usr/share/applications/org.xinglan.Draw.desktop \
         usr/share/metainfo/org.xinglan.Draw.metainfo.xml \
         usr/share/icons/hicolor/48x48/apps/xinglan-draw.png \
         usr/share/icons/hicolor/128x128/apps/xinglan-draw.png \
         usr/share/icons/hicolor/256x256/apps/xinglan-draw.png \
         usr/share/icons/hicolor/scalable/apps/xinglan-draw.svg \
         usr/share/xinglan-draw/奖品名单/抽奖奖品.txt \
         usr/share/xinglan-draw/Music/dong.wav \
         usr/share/doc/xinglan-draw/copyright; do
  [ -f "$root/$f" ] || fail "the package lacks /$f"
done

step "desktop-file-validate and appstreamcli validate"
desktop-file-validate "$root/usr/share/applications/org.xinglan.Draw.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.xinglan.Draw.metainfo.xml"

# Starts the installed program with a fresh environment; it quits as soon as
# its main window shows. Arguments: HOME, log file.
start_program() {
  local home=$1 log=$2
  mkdir -p "$work/runtime" "$work/desktop"
  chmod 700 "$work/runtime"
  env -i PATH=/usr/bin:/bin HOME="$home" XDG_RUNTIME_DIR="$work/runtime" LANG=C.UTF-8 \
    QT_QPA_PLATFORM=offscreen XINGLAN_QUIT_AFTER_SHOW=1 XINGLAN_DESKTOP_DIR="$work/desktop" \
    timeout 60 "$root/usr/bin/xinglan-draw" >"$log" 2>&1
}

step "First start with a fresh home folder"
home="$work/home"
mkdir -p "$home"
start_program "$home" "$work/first.log" || { cat "$work/first.log" >&2; fail "the installed program did not start and quit"; }
grep -q '^shown ' "$work/first.log" || { cat "$work/first.log" >&2; fail "the main window did not show"; }
data="$home/.local/share/xinglan-draw"
[ -d "$data" ] || fail "no data folder $data"
starter="$root/usr/share/xinglan-draw"
count=0
while IFS= read -r -d '' file; do
  rel=${file#"$starter"/}
  cmp -s "$file" "$data/$rel" || fail "the data folder lacks the starter file $rel"
  count=$((count + 1))
done < <(find "$starter" -type f -print0)
echo "$data holds all $count starter files"
if grep -q '^xinglan-draw:' "$work/first.log"; then
  cat "$work/first.log" >&2
  fail "the program reported a problem with its data folder"
fi

step "Second start keeps the user's changes"
printf 'My prize\r\n' >"$data/奖品名单/抽奖奖品.txt"
rm "$data/奖品/保温杯.png"
start_program "$home" "$work/second.log" || { cat "$work/second.log" >&2; fail "the second start failed"; }
[ "$(cat "$data/奖品名单/抽奖奖品.txt")" = $'My prize\r' ] || fail "a user's list was replaced"
[ ! -e "$data/奖品/保温杯.png" ] || fail "a picture the user deleted came back"

step "A home folder that cannot be written is named at start-up"
touch "$work/not-a-folder"
start_program "$work/not-a-folder/home" "$work/bad.log" || { cat "$work/bad.log" >&2; fail "the program did not start with an unwritable home"; }
grep -q "not-a-folder/home/.local/share/xinglan-draw" "$work/bad.log" || { cat "$work/bad.log" >&2; fail "the unusable data folder was not named"; }

echo "package.sh: $deb is good ($(( $(date +%s) - start )) s)"
