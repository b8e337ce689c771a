#!/usr/bin/env bash
# Installs what is missing, builds everything with the sanitizers and runs every test; then builds
# the readers' fuzz targets with clang and runs each a few seconds from its seeds.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/tools/install-deps.sh"
build="$root/build/test"
# Line tables alone (-g1) give the sanitizers' reports their files and lines at a fraction of
# the build time of full debug information; the precompiled headers save a third of the rest.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1" \
      -DQUORVANE_SANITIZE=ON -DQUORVANE_WERROR=ON -DQUORVANE_PCH=ON \
      -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld
cmake --build "$build" -j "$(nproc)"
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 300

# Without debug information, which a few seconds of fuzzing do not need, the build takes less;
# the precompiled headers nearly halve it.
fuzz="$root/build/fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$fuzz" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_CXX_FLAGS_DEBUG=-O0 -DQUORVANE_SANITIZE=ON -DQUORVANE_WERROR=ON \
      -DQUORVANE_BENCH=OFF -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link -DQUORVANE_PCH=ON \
      -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld
cmake --build "$fuzz" -j "$(nproc)" --target fuzz_targets
ctest --test-dir "$fuzz" -L fuzz --output-on-failure -j "$(nproc)"
