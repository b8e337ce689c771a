#!/usr/bin/env bash
# tools/format.sh run with stand-ins for clang-format on PATH: it takes the first one whose
# version is the style's, whatever its name, and without one fails naming what it found.
# Usage: format_script.sh <format.sh> <work folder>
set -uo pipefail
script=$1
work=$2
rm -rf "$work"
mkdir -p "$work/tools"
# What the script needs besides clang-format, and nothing else of PATH's.
for tool in bash env git dirname xargs find sort; do
  ln -s "$(command -v "$tool")" "$work/tools/$tool"
done

# A stand-in answering --version with the text given and recording its other calls in the log;
# the text ":fails" makes one that fails to answer, ":data" a file that is no program.
stand_in() {
  mkdir -p "$(dirname "$1")"
  if [ "$2" = :fails ]; then
    printf '#!/bin/sh\nexit 1\n' >"$1"
  else
    printf '#!/bin/sh\nif [ "$1" = --version ]; then echo "%s"; exit 0; fi\necho "%s" >>"%s"\n' \
      "$2" "$1" "$work/log" >"$1"
  fi
  [ "$2" = :data ] || chmod +x "$1"
}

failures=0
# case name, the stand-ins as path=version text (folders a and b come first on PATH, in that
# order), then the stand-in expected to run, or "none" for a refusal.
check() {
  local name=$1 expected=$2
  shift 2
  rm -rf "$work/a" "$work/b" "$work/log"
  mkdir -p "$work/a" "$work/b"
  local entry
  for entry in "$@"; do
    stand_in "$work/${entry%%=*}" "${entry#*=}"
  done
  local said status
  said=$(PATH="$work/a:$work/b:$work/tools" bash "$script" --check 2>&1)
  status=$?
  local ran
  ran=$(sort -u "$work/log" 2>/dev/null)
  if [ "$expected" = none ]; then
    if [ "$status" -eq 0 ] || [ -n "$ran" ] || [[ $said != *"No clang-format 14 on PATH"* ]]; then
      echo "$name: expected a refusal; status $status, ran '$ran', said: $said"
      failures=$((failures + 1))
    fi
  elif [ "$status" -ne 0 ] || [ "$ran" != "$work/$expected" ]; then
    echo "$name: expected $work/$expected to run; status $status, ran '$ran', said: $said"
    failures=$((failures + 1))
  fi
}

check "a plain name of the right version" a/clang-format \
  "a/clang-format=Debian clang-format version 14.0.6"
check "a numbered name that says another version is passed over" b/clang-format \
  "a/clang-format-14=Ubuntu clang-format version 15.0.7" \
  "b/clang-format=Ubuntu clang-format version 14.0.0-1ubuntu1"
check "the right one in a later folder" b/clang-format-14 \
  "a/clang-format=clang-format version 16.0.0" "a/clang-format-13=clang-format version 13.0.1" \
  "b/clang-format-14=Debian clang-format version 14.0.6"
check "a version that only starts with the number is another" none \
  "a/clang-format=clang-format version 140.1.0" "b/clang-format-15=clang-format version 15.0.0"
check "nothing on PATH" none
check "what does not answer as a clang-format is passed over" b/clang-format-14 \
  "a/clang-format=:data" "a/clang-format-14=:fails" "a/clang-format-15=LLVM version 14.0.6" \
  "b/clang-format-14=Debian clang-format version 14.0.6"

exit $((failures > 0))
