#!/usr/bin/env bash
# The Windows part of CI: the cross build with its tests, the tests under
# Wine, the packed zip started under Wine and Xvfb. Prints how long it took.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
start=$(date +%s)
bash "$here/build.sh" --tests
bash "$here/test.sh"
bash "$here/smoke.sh"
echo "Windows build and Wine tests took $(($(date +%s) - start)) s"
