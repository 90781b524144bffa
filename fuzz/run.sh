#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for the given seconds
# (default 60):  bash fuzz/run.sh 300
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
seconds=${1:-60}
build=${XINGLAN_FUZZ_BUILD:-$here/../build-fuzz}
for p in clang libclang-rt-14-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || {
    sudo=""; [ "$(id -u)" -ne 0 ] && sudo=sudo
    $sudo apt-get update && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends clang libclang-rt-14-dev
    break; }
done
cmake -S "$here" -B "$build" -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j"$(nproc)"
status=0
for t in split numbers ini gbk; do
  mkdir -p "$build/corpus-$t"
  echo "== fuzz_$t for ${seconds}s"
  "$build/fuzz_$t" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 "$build/corpus-$t" 2>&1 | tail -n 4 || status=1
done
exit $status
