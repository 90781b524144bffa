#!/usr/bin/env bash
# Checks that every C++ file of the repository is formatted as .clang-format
# says. With --fix, formats them in place instead.
#   tools/check_format.sh [--fix]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"
tool=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$tool" ]; then
  echo "clang-format is not installed (tools/dev.sh installs it)" >&2
  exit 1
fi
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
  mapfile -t files < <(find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print | sort)
fi
if [ "${1:-}" = "--fix" ]; then
  "$tool" -i "${files[@]}"
  exit 0
fi
if ! "$tool" --dry-run -Werror "${files[@]}" 2>/tmp/format-check.$$; then
  grep -E '^[^ ].*: (error|warning):' /tmp/format-check.$$ | cut -d: -f1 | sort | uniq -c >&2 || true
  rm -f /tmp/format-check.$$
  echo "Some files are not formatted as .clang-format says; run: tools/check_format.sh --fix" >&2
  exit 1
fi
rm -f /tmp/format-check.$$
echo "All ${#files[@]} C++ files are formatted ($("$tool" --version | head -1))."
