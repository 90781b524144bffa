#!/usr/bin/env bash
# Runs the Windows build's tests under Wine (after build.sh --tests), in a
# fresh Wine prefix made for this run and removed afterwards.
#   bash tools/windows/test.sh [ctest arguments]
# Wine hands no QT_* variable from this shell to the programs, so the prefix's
# own environment sets the offscreen platform. Offscreen on Windows reads
# fonts from one folder only (QT_QPA_FONTDIR), so the prefix gets a folder of
# links to this system's Chinese and Latin fonts.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
. "$here/env.sh"
win=${XL_WIN_BUILD_DIR:-$root/build-win}
[ -f "$win/CTestTestfile.cmake" ] || { echo "No Windows test build: run bash tools/windows/build.sh --tests" >&2; exit 1; }
start=$(date +%s)
WINEPREFIX=$(mktemp -d /tmp/xinglan-wine.XXXXXX)
export WINEPREFIX WINEDEBUG=-all
cleanup() { wineserver -k >/dev/null 2>&1 || true; rm -rf "$WINEPREFIX"; }
trap cleanup EXIT
wineboot -i >/dev/null 2>&1
wine reg add 'HKCU\Environment' /v QT_QPA_PLATFORM /d offscreen /f >/dev/null 2>&1
fonts=$WINEPREFIX/xinglan-fonts
mkdir -p "$fonts"
fc-list :lang=zh file | cut -d: -f1 | xargs -r -I{} ln -sf {} "$fonts/"
fc-list 'DejaVu Sans' file | cut -d: -f1 | xargs -r -I{} ln -sf {} "$fonts/"
wine reg add 'HKCU\Environment' /v QT_QPA_FONTDIR /d "Z:${fonts//\//\\}" /f >/dev/null 2>&1
# Qt Test writes to the debugger channel on Windows unless told otherwise.
wine reg add 'HKCU\Environment' /v QT_FORCE_STDERR_LOGGING /d 1 /f >/dev/null 2>&1
# Qt Test's own limit per test function (5 min) is for a native run; under
# Wine on a busy machine the long functions may need more, and CTest's limit
# per test still ends a hang.
wine reg add 'HKCU\Environment' /v QTEST_FUNCTION_TIMEOUT /d 900000 /f >/dev/null 2>&1
# One server for the whole run: the one wineboot started would end when idle.
wineserver -k >/dev/null 2>&1 || true
wineserver -p >/dev/null 2>&1
# The first program that makes a window starts Wine's desktop process, which
# inherits that program's output: started under CTest it would hold the test's
# pipe open after the test ends, and CTest would wait for it until the
# timeout. Start it here, with its output going nowhere.
"$here/wine-run.sh" "$win/tests/kit_test_kit.exe" -platform offscreen >/dev/null 2>&1 </dev/null || true
echo "Wine prefix ready in $(($(date +%s) - start)) s"
# Tests that check Linux only: the Debian install tree, and the home
# folder's Desktop of a system without one configured.
skip=${XL_WINE_SKIP:-install_test_install_tree|format_check|layers_}
cd "$win"
ctest -j2 --output-on-failure --timeout 300 -E "$skip" "$@"
echo "Wine tests took $(($(date +%s) - start)) s"
