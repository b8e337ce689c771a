#!/usr/bin/env bash
# Formats every C++ file of the repository with its .clang-format; with --check, changes nothing
# and fails naming the files that are not formatted.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
format=$(command -v clang-format-14 || true)
if [ -z "$format" ]; then
  echo "clang-format-14 is not installed" >&2
  exit 1
fi
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
  mapfile -t files < <(find src tests bench -name '*.cpp' -o -name '*.h' | sort)
fi
if [ "${1:-}" = "--check" ]; then
  # One run over every file: it names each line that the style would change.
  if ! "$format" --style=file --dry-run --Werror "${files[@]}"; then
    echo "Not formatted: run tools/format.sh"
    exit 1
  fi
  echo "All ${#files[@]} C++ files are formatted."
else
  printf '%s\0' "${files[@]}" | xargs -0 -n 50 "$format" --style=file -i
fi
