#!/usr/bin/env bash
# Runs a test program in a real X window on a virtual display of its own (tools/bench-display.sh),
# whatever display the caller has: the tests then read back what that display shows. 77
# (skipped) where there is no virtual display server to start.
set -uo pipefail
if ! command -v Xvfb > /dev/null || ! command -v openbox > /dev/null; then
  echo "run_on_display: no Xvfb or openbox to start a display with" >&2
  exit 77
fi
exec env -u DISPLAY bash "$(dirname "$0")/../../tools/bench-display.sh" "$@"
