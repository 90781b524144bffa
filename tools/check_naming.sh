#!/usr/bin/env bash
# Checks identifier naming with clang-tidy (.clang-tidy) over the program's
# sources. Needs a build folder configured with compile commands:
#   cmake -S . -B build -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
#   tools/check_naming.sh [build folder]
# About seven minutes on one core, so it is not part of the test command.
# The include cleaner (misc-include-cleaner) came with clang-tidy 17; Debian
# 12 has clang-tidy 14, so it is not among the checks yet (.clang-tidy).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$here/build}
cd "$here"
if ! command -v clang-tidy >/dev/null; then
  echo "clang-tidy is not installed (Debian package clang-tidy)" >&2
  exit 2
fi
if [ ! -f "$build/compile_commands.json" ]; then
  echo "no $build/compile_commands.json: configure with -DCMAKE_EXPORT_COMPILE_COMMANDS=ON" >&2
  exit 2
fi
log=$(mktemp)
status=0
git ls-files '*.cpp' | grep -v '^\(tests\|bench\|fuzz\|tools\)/\|/tests/' \
  | xargs -P "$(nproc)" -n 8 clang-tidy -p "$build" --quiet >"$log" 2>&1 || status=$?
# 123: some file had findings or did not compile (both show below); above
# that clang-tidy could not run at all.
if [ "$status" -gt 123 ]; then
  cat "$log" >&2
  rm -f "$log"
  exit 2
fi
if grep -q 'warning:\|error:' "$log"; then
  grep 'warning:\|error:' "$log" | sort -u >&2
  rm -f "$log"
  exit 1
fi
rm -f "$log"
echo "Identifier naming: no findings."
