#!/usr/bin/env bash
# The Windows part of CI, each step a named part (tools/ci-parts.sh): the
# cross build with its tests, the tests under Wine, the packed zip and the
# installer started under Wine and Xvfb. .ci/run sources it after the
# dependencies are there; run alone it prints the time of each part.
#   bash tools/windows/ci.sh
xl_win_ci_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  . "$xl_win_ci_here/../ci-parts.sh"
fi
part "Windows cross build" bash "$xl_win_ci_here/build.sh" --tests
# A test that fails under Wine is run once more before it counts: a machine
# busy with other work can hold up the emulator past a timer's margin. One
# that fails twice fails the run.
part "Wine test suite" bash "$xl_win_ci_here/test.sh" --repeat until-pass:2
part "Windows zip under Wine" bash "$xl_win_ci_here/smoke.sh"
part "Windows installer under Wine" bash "$xl_win_ci_here/installer-test.sh"
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  part_times
fi
