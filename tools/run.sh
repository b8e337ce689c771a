#!/usr/bin/env bash
# Installs what is missing, builds the editor and starts it (under Xvfb when there is no display),
# on the sample game folder when the game's folder is not found.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/tools/install-deps.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DQUORVANE_TESTS=OFF -DQUORVANE_BENCH=OFF
cmake --build "$root/build/release"
# Without the game's folder, as the editor looks it up, the sample game folder that the build's
# own generator writes stands in for it.
tools="$root/build/release/tools"
if ! "$tools/make_sample_game" --game-folder > /dev/null; then
  sample="$root/build/release/sample-game"
  if "$tools/make_sample_game" "$sample"; then
    export QUORVANE_GAME_DIR="$sample"
  else
    echo "run.sh: the sample game folder could not be written; starting without it" >&2
  fi
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1600x1000x24" "$root/build/release/bin/quorvane" "$@"
fi
exec "$root/build/release/bin/quorvane" "$@"
