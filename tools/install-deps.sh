#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the benchmarks (openbox: a window manager
# for their real windows; lld: links the tests' large programs in a third of GNU ld's time) need,
# only those that are missing.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-svg-dev zlib1g-dev libdeflate-dev
          libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth
          x11-utils imagemagick libxtst6 python3 clang clang-format-14 libclang-rt-14-dev lld openbox libxcb1-dev
          libxcb-shm0-dev "$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
