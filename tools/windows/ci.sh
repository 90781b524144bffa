#!/usr/bin/env bash
# The Windows part of CI: the cross build with its tests, the tests under
# Wine, the packed zip started under Wine and Xvfb. Prints how long it took.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
start=$(date +%s)
bash "$here/build.sh" --tests
# A test that fails under Wine is run once more before it counts: a machine
# busy with other work can hold up the emulator past a timer's margin. One
# that fails twice fails the run.
bash "$here/test.sh" --repeat until-pass:2
bash "$here/smoke.sh"
echo "Windows build and Wine tests took $(($(date +%s) - start)) s"
