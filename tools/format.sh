#!/usr/bin/env bash
# Formats every C++ file of the repository with its .clang-format; with --check, changes nothing
# and fails naming the files that are not formatted.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
# The style is clang-format 14's: the first clang-format or clang-format-<n> on PATH whose
# --version says 14, whatever its name (a distribution may install it under either).
wanted=14
format=
found=()
IFS=: read -ra dirs <<<"$PATH"
for dir in "${dirs[@]}"; do
  for candidate in "${dir:-.}"/clang-format "${dir:-.}"/clang-format-[0-9]*; do
    [ -f "$candidate" ] && [ -x "$candidate" ] || continue
    version=$("$candidate" --version 2>/dev/null || true)
    [[ $version =~ clang-format\ version\ ([0-9]+)\. ]] || continue
    found+=("$candidate (${BASH_REMATCH[1]})")
    if [ "${BASH_REMATCH[1]}" = "$wanted" ]; then
      format=$candidate
      break 2
    fi
  done
done
if [ -z "$format" ]; then
  echo "No clang-format $wanted on PATH; found: ${found[*]:-none}" >&2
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
