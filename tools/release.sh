#!/usr/bin/env bash
# Makes a release of Xinglan Draw and checks every file of it, into
# release/<version>/:
#   xinglan-draw-<version>-win64.zip       the portable Windows program
#   xinglan-draw-<version>-setup.exe       the Windows installer (per user)
#   xinglan-draw_<version>-1_amd64.deb     the Debian package
# each with a <file>.sha256 beside it (sha256sum -c reads it).
# Checks: the zip and the installer under Wine (tools/windows/smoke.sh and
# tools/windows/installer-test.sh, on the copies in the release folder), the
# package with lintian, desktop-file-validate, appstreamcli and a headless
# start (tools/package.sh). A checkout with uncommitted changes is refused:
# a release is made from a commit.
#   bash tools/release.sh [--dirty]     --dirty: make it all the same (for trying)
# Builds what is missing (the Linux build, the Windows dependencies once);
# XL_WIN_JOBS sets the parallel jobs of the Windows builds.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
. tools/ci-parts.sh
. tools/windows/env.sh
version=$(sed -n 's/^project(XinglanDraw VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "release.sh: no version in CMakeLists.txt" >&2; exit 1; }
if [ "${1:-}" != "--dirty" ] && [ -n "$(git status --porcelain --untracked-files=no)" ]; then
  echo "release.sh: the checkout has uncommitted changes; commit them, or try with --dirty" >&2
  exit 1
fi
commit=$(git rev-parse --short HEAD)
export XL_WIN_JOBS=${XL_WIN_JOBS:-$(nproc)}
host=${XINGLAN_BUILD_DIR:-$root/build}
dist=${XL_WIN_DIST_DIR:-$root/dist-win}
# The release's cross build has no test programs: a folder of its own, so
# that the developers' build-win with its tests is not configured again.
export XL_WIN_BUILD_DIR=${XL_WIN_BUILD_DIR:-$root/build-win-release}
out=$root/release/$version
zip=xinglan-draw-$version-win64.zip
setup=xinglan-draw-$version-setup.exe

part "Linux build" bash tools/dev.sh build
part "Windows dependencies" bash tools/windows/build-deps.sh
part "Windows cross build" bash tools/windows/build.sh
rm -rf "$out"
mkdir -p "$out"
part "Debian package (lintian)" bash tools/package.sh "$host" "$out"
cp "$dist/$zip" "$dist/$setup" "$out/"
debs=("$out"/xinglan-draw_"$version"-*_amd64.deb)
[ -f "${debs[0]}" ] || { echo "release.sh: no package xinglan-draw_$version-*_amd64.deb" >&2; exit 1; }
deb=$(basename "${debs[0]}")
for f in "$zip" "$setup" "$deb"; do
  (cd "$out" && sha256sum "$f" >"$f.sha256")
done
part "Windows zip under Wine" bash tools/windows/smoke.sh "$out/$zip"
part "Windows installer under Wine" bash tools/windows/installer-test.sh "$out/$setup"
part "SHA-256 files" bash -c "cd '$out' && sha256sum -c '$zip.sha256' '$setup.sha256' '$deb.sha256'"
echo "Release $version (commit $commit) in $out:"
(cd "$out" && ls -l "$zip" "$setup" "$deb" | awk '{print "  " $5 " bytes  " $9}')
part_times
