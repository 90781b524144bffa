#!/usr/bin/env bash
# Decides whether a CI run without the Windows dependencies builds them
# (exit 0) or skips the Windows part (exit 1), and prints one line saying
# which and why. The run may build them when its estimate stays inside CI's
# limit less a margin:
#   minutes so far + dependencies + the Windows part  <=  90 - 10
# with the dependencies and the Windows part (cross build, Wine suite, zip
# and installer tests, from an empty compiler cache) planned for J parallel
# jobs (the machine's cores, or XL_WIN_JOBS when fewer) as
#   dependencies   5 + 90 / J minutes
#   Windows part  10 + 26 / J minutes
# These are the slower of two measured machines (see the README): about 50
# and 20 minutes on two cores of the slower one, the Windows part a little
# more since the Wine suite grew (from 1 to 3 minutes on the faster one). The
# faster one took 13 min 17 s for the dependencies at 2 jobs, 5 min 47 s at 6.
#   ci-plan.sh SECONDS_SO_FAR
# XL_CI_WINDOWS=build or =skip decides instead of the estimate.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/env.sh"
so_far=$(((${1:-0} + 59) / 60))
limit=90
margin=10
cores=$(nproc)
jobs=${XL_WIN_JOBS:-$cores}
[ "$jobs" -gt "$cores" ] && jobs=$cores
[ "$jobs" -lt 1 ] && jobs=1
deps=$((5 + (90 + jobs - 1) / jobs))
windows=$((10 + (26 + jobs - 1) / jobs))
total=$((so_far + deps + windows))
plan="$cores cores, $jobs parallel: dependencies about $deps min, Windows part $windows, $so_far so far: $total of CI's $limit"
case "${XL_CI_WINDOWS:-}" in
  build) echo "No Windows dependencies in $XL_WIN_CACHE: building them, as XL_CI_WINDOWS=build says ($plan)."; exit 0 ;;
  skip) echo "Windows build and Wine tests skipped: no Windows dependencies in $XL_WIN_CACHE and XL_CI_WINDOWS=skip."; exit 1 ;;
esac
if [ $total -le $((limit - margin)) ]; then
  echo "No Windows dependencies in $XL_WIN_CACHE: building them, the machine has room ($plan)."
  exit 0
fi
echo "Windows build and Wine tests skipped: no Windows dependencies in $XL_WIN_CACHE, and building them would not fit ($plan, over $((limit - margin)) with a margin); bash tools/windows/build-deps.sh makes them once."
exit 1
