#!/usr/bin/env bash
# The Windows build and its tests under Wine, after the host build (scripts/test.sh makes
# build/ first: the cross build takes its build tools, companion jar and pages from there).
#   scripts/test-windows.sh [HOST_BUILD]     (default: build)
# The cross-built libraries come from scripts/mingw-deps.sh (run by scripts/setup.sh); this
# checks they are current, which takes a few seconds when they are.
set -euo pipefail
cd "$(dirname "$0")/.."
host=${1:-build}
out=$host/windows
jobs=$(nproc)
bash scripts/mingw-deps.sh
cmake -S . -B "$out" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
  -DQUOR_HOST_BUILD="$PWD/$host" -DQUOR_BUILD_WEB=OFF -DQUOR_BUILD_TESTS=OFF -DQUOR_BUILD_WINDOW=OFF
cmake --build "$out" -j"$jobs"
ctest --test-dir "$out" --output-on-failure -j"$jobs" --timeout 900
# The Wine prefix's server outlives the tests by a few seconds; end it so nothing lingers.
WINEPREFIX=$PWD/$out/wineprefix /usr/lib/wine/wineserver -k 2>/dev/null || true
