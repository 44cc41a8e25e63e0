#!/usr/bin/env bash
# The Windows half: its cross-built libraries, its build and its tests under Wine.
#   scripts/test-windows.sh deps            builds or refreshes the libraries' prefix
#                                           (scripts/mingw-deps.sh; seconds when current)
#   scripts/test-windows.sh run [HOST]      the Windows build in HOST/windows and its tests
#                                           under Wine (HOST: the host build, default build)
#   scripts/test-windows.sh build [HOST]    the Windows build only
# `run` needs the host build first (the cross build takes its build tools, companion jar and
# pages from there) and the prefix: it waits for a `deps` still running (scripts/test.sh
# starts one in the background at its start) and builds what is missing. Non-zero on any
# failure.
set -euo pipefail
cd "$(dirname "$0")/.."
SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
prefix=${QUOR_MINGW_PREFIX:-/opt/quor-mingw}

deps() {
  if [ -w "$(dirname "$prefix")" ] || [ -w "$prefix" ]; then bash scripts/mingw-deps.sh "$prefix"
  else $SUDO env QUOR_MINGW_JOBS="${QUOR_MINGW_JOBS:-}" bash scripts/mingw-deps.sh "$prefix"; fi
}

# Optimised little (-O1, no debug information): this build exists to run the tests under Wine,
# and the optimiser's time is most of a cold cross build's. ccache, when there, keeps a fresh
# build folder's cost low.
build() {
  local host=$1 out=$1/windows launcher=()
  if command -v ccache >/dev/null; then launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
  cmake --no-warn-unused-cli -S . -B "$out" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS_RELEASE=-O1 -DCMAKE_CXX_FLAGS_RELEASE=-O1 "${launcher[@]}" \
    -DQUOR_HOST_BUILD="$PWD/$host" -DQUOR_BUILD_WEB=OFF -DQUOR_BUILD_TESTS=OFF -DQUOR_BUILD_WINDOW=OFF >/dev/null
  cmake --build "$out" -j"$(nproc)"
}

run() {
  local host=$1 out=$1/windows status=0
  deps
  build "$host"
  # Wine's server and its helper programs start with the first program run in the prefix and
  # would inherit that test's output pipe, so ctest would wait for them as for the test: they
  # are started here first with their output elsewhere, and ended after the tests. The server
  # stays for the whole run: one that starts with a program ends a few seconds after the last
  # program, and a test program that starts while it and the prefix's services shut down fails
  # to start a child ("Internal error"). It needs the prefix's folder to exist, which a fresh
  # build folder has not yet.
  mkdir -p "$out/wineprefix"
  # Wine's programs run without the allocator's huge pages that the test command asks for: Wine
  # lays out its programs' memory itself, and with the setting a program now and then died as it
  # started (a child's answer empty, or "Internal error" from starting it).
  (
    unset GLIBC_TUNABLES
    WINEPREFIX=$PWD/$out/wineprefix /usr/lib/wine/wineserver -p
    "$out/wine-run" wineboot >/dev/null 2>&1 </dev/null || true
    ctest --test-dir "$out" --output-on-failure -j"$(nproc)" --timeout 900
  ) || status=1
  WINEPREFIX=$PWD/$out/wineprefix /usr/lib/wine/wineserver -k 2>/dev/null || true
  return $status
}

case ${1:-} in
  deps) deps ;;
  build) deps && build "${2:-build}" ;;
  run) run "${2:-build}" ;;
  *) echo "usage: scripts/test-windows.sh deps | run [HOST_BUILD] | build [HOST_BUILD]" >&2; exit 2 ;;
esac
