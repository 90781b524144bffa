#!/usr/bin/env bash
# Cross-builds Xinglan Draw for 64-bit Windows and packs it:
#   dist-win/xinglan-draw-<version>-win64/        the portable folder
#   dist-win/xinglan-draw-<version>-win64.zip     the same, zipped
#   dist-win/xinglan-draw-<version>-setup.exe     the installer (NSIS, per user)
# Needs the dependencies once: bash tools/windows/build-deps.sh.
#   bash tools/windows/build.sh [--tests]   --tests also builds the test programs
# The generators of pictures, sounds and the region table run natively: a
# Linux build (build/, made with tools/dev.sh when missing) provides them.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
. "$here/env.sh"
start=$(date +%s)
# Paths inside the checkout are hashed relative to it, so a fresh clone
# anywhere finds what another clone compiled; the test programs' folders,
# which Qt Test compiles in, are left out (their data lies beside them).
export CCACHE_BASEDIR=$root
export CCACHE_IGNOREOPTIONS="-DQT_TESTCASE_BUILDDIR=* -DQT_TESTCASE_SOURCEDIR=*"
tests=OFF
[ "${1:-}" = "--tests" ] && tests=ON
if ! xl_win_deps_ready; then
  echo "The Windows dependencies are not built yet: run bash tools/windows/build-deps.sh first (once)." >&2
  exit 1
fi
version=$(sed -n 's/^project(XinglanDraw VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
host=${XINGLAN_BUILD_DIR:-$root/build}
win=${XL_WIN_BUILD_DIR:-$root/build-win}
dist=${XL_WIN_DIST_DIR:-$root/dist-win}
name=xinglan-draw-$version-win64
jobs=${XL_WIN_JOBS:-2}

echo "== Native generators ($host)"
if [ ! -f "$host/CMakeCache.txt" ]; then
  bash "$root/tools/dev.sh" build
else
  cmake --build "$host" -j"$jobs" --target xl_starter xl_builtin xl_lists xl_gb18030_table >/dev/null
fi

echo "== Cross build ($win)"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
if [ ! -f "$win/build.ninja" ] || ! grep -q "XINGLAN_BUILD_TESTS:BOOL=$tests" "$win/CMakeCache.txt"; then
  cmake -S "$root" -B "$win" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$here/toolchain-mingw64.cmake" \
    -DXL_WIN_DEPS="$XL_WIN_DEPS" -DXL_HOST_GENERATED="$host/generated" -DCMAKE_BUILD_TYPE=Release \
    -DXINGLAN_BUILD_TESTS=$tests -DXINGLAN_BUILD_BENCH=OFF "${launcher[@]}" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$here/wine-run.sh" >"$win-configure.log" 2>&1 ||
    { tail -30 "$win-configure.log"; exit 1; }
fi
cmake --build "$win" -j"$jobs"
if [ "$tests" = ON ]; then
  # The tests find Qt's Chinese translations beside them, as the program does.
  mkdir -p "$win/tests/translations"
  cp /usr/share/qt6/translations/qtbase_zh_CN.qm "$win/tests/translations/"
fi

echo "== Portable folder ($dist/$name)"
out=$dist/$name
rm -rf "$out" "$dist/$name.zip"
mkdir -p "$out"
cp "$win/xinglan-draw.exe" "$out/"
x86_64-w64-mingw32-strip "$out/xinglan-draw.exe"
# Qt's plugins: the Windows platform, its styles, pictures, TLS.
qt_plugins=$XL_WIN_DEPS/plugins
for p in platforms/qwindows.dll styles/qwindowsvistastyle.dll imageformats/qjpeg.dll imageformats/qgif.dll \
  imageformats/qico.dll tls/qschannelbackend.dll tls/qcertonlybackend.dll; do
  mkdir -p "$out/plugins/$(dirname "$p")"
  cp "$qt_plugins/$p" "$out/plugins/$p"
done
# Qt's own dialogs in Chinese.
mkdir -p "$out/translations"
cp /usr/share/qt6/translations/qtbase_zh_CN.qm "$out/translations/"
printf '[Paths]\r\nPrefix=.\r\nPlugins=plugins\r\nTranslations=translations\r\n' >"$out/qt.conf"
# The DLLs the program and the plugins import, found by reading their import
# tables (recursively); the system's own DLLs are not found here and stay out.
gcc_dll=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
search=("$XL_WIN_DEPS/bin" "$gcc_dll" /usr/x86_64-w64-mingw32/lib /usr/x86_64-w64-mingw32/bin)
declare -A seen=()
queue=("$out/xinglan-draw.exe" $(find "$out/plugins" -name '*.dll'))
while [ ${#queue[@]} -gt 0 ]; do
  pe=${queue[0]}
  queue=("${queue[@]:1}")
  for dll in $(x86_64-w64-mingw32-objdump -p "$pe" | sed -n 's/^\s*DLL Name: //p' | tr -d '\r'); do
    key=${dll,,}
    [ -n "${seen[$key]:-}" ] && continue
    seen[$key]=1
    for dir in "${search[@]}"; do
      found=$(find "$dir" -maxdepth 1 -iname "$dll" -print -quit 2>/dev/null)
      if [ -n "$found" ]; then
        cp "$found" "$out/"
        queue+=("$out/$(basename "$found")")
        break
      fi
    done
  done
done
# The starter data beside the program: the portable layout.
cp -r "$host/generated/starter/." "$out/"
dlls=$(cd "$out" && ls *.dll | tr '\n' ' ')
echo "DLLs: $dlls"

echo "== Zip and installer"
(cd "$dist" && LC_ALL=C.UTF-8 zip -qr9 "$name.zip" "$name")
installer=$dist/xinglan-draw-$version-setup.exe
icon=$dist/xinglan-draw.ico
convert "$host/generated/icons/xinglan-draw-256.png" -define icon:auto-resize=256,128,48,32,16 "$icon"
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DSOURCE="$out" -DOUTFILE="$installer" -DICON="$icon" \
  "$here/installer.nsi"
elapsed=$(($(date +%s) - start))
echo "Made in $((elapsed / 60)) min $((elapsed % 60)) s:"
ls -l "$dist/$name.zip" "$installer" | awk '{print "  " $5 " bytes  " $9}'
