#!/usr/bin/env bash
# Runs one cross-built Windows program under Wine: CTest's emulator for the
# Windows build (CMAKE_CROSSCOMPILING_EMULATOR) and the smoke test's starter.
# The Wine prefix comes from the caller (tools/windows/test.sh makes a fresh
# one per run); the DLLs are found through WINEPATH.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/env.sh"
: "${WINEPREFIX:?WINEPREFIX is not set: run the tests through tools/windows/test.sh}"
export WINEDEBUG=-all
# Wine's drive Z: is the root of this file system.
z() { local p=$1; echo "Z:${p//\//\\}"; }
gcc_dll=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
export WINEPATH="$(z "$XL_WIN_DEPS/bin");$(z "$gcc_dll");$(z /usr/x86_64-w64-mingw32/lib)"
exec wine "$@"
