#!/usr/bin/env bash
# Runs a program (a benchmark, with its arguments) in a real X window: on the display there is,
# or else on a virtual display large enough for a 4K canvas and its window, with a small window
# manager, as a desktop shows the editor.
set -euo pipefail
if [ -n "${DISPLAY:-}" ]; then
  QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-xcb}" exec "$@"
fi
for _ in $(seq 20); do
  number=$((100 + RANDOM % 800))
  [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ] || break
done
export DISPLAY=":$number"
Xvfb "$DISPLAY" -screen 0 4480x2640x24 -nolisten tcp > /dev/null 2>&1 &
server=$!
manager=
trap 'kill $manager $server 2> /dev/null || true' EXIT
for _ in $(seq 100); do
  xdpyinfo > /dev/null 2>&1 && break
  sleep 0.1
done
openbox > /dev/null 2>&1 &
manager=$!
sleep 1
QT_QPA_PLATFORM=xcb "$@"
