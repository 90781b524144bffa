#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for the given seconds
# (default 60):  bash fuzz/run.sh 300
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
seconds=${1:-60}
targets=${2:-split numbers ini gbk csv}
build=${XINGLAN_FUZZ_BUILD:-$here/../build-fuzz}
for p in clang libclang-rt-14-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || {
    sudo=""; [ "$(id -u)" -ne 0 ] && sudo=sudo
    $sudo apt-get update && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends clang libclang-rt-14-dev
    break; }
done
cmake -S "$here" -B "$build" -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j"$(nproc)"
for t in split numbers ini gbk csv; do mkdir -p "$build/corpus-$t"; done
status=0
cp "$here"/regressions/ini-* "$build/corpus-ini/" 2>/dev/null || true
for t in $targets; do
  mkdir -p "$build/corpus-$t"
  echo "== fuzz_$t for ${seconds}s"
  if ! "$build/fuzz_$t" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
      -artifact_prefix="$build/" "$build/corpus-$t" > "$build/fuzz_$t.log" 2>&1; then
    status=1
    grep -E -A12 'ERROR|deadly' "$build/fuzz_$t.log" | head -n 30
  fi
  grep -E 'stat::(number_of_executed_units|average_exec_per_sec|new_units_added)' "$build/fuzz_$t.log"
done
exit $status
