#!/usr/bin/env bash
# Installs what is missing, builds the editor and starts it (under Xvfb when there is no display).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/tools/install-deps.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DQUORVANE_TESTS=OFF -DQUORVANE_BENCH=OFF
cmake --build "$root/build/release"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1600x1000x24" "$root/build/release/bin/quorvane" "$@"
fi
exec "$root/build/release/bin/quorvane" "$@"
