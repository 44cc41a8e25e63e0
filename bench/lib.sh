# Sourced by the benchmarks' run.sh: a Release build without the window or the web pages,
# holding only the targets a benchmark needs. Nothing is written into the checkout: the
# builds live below $QUOR_BENCH_BUILD when it is set, else below the system's temp folder in
# a folder of this checkout's own (kept, so a second run rebuilds only what changed).
# QUOR_BENCH_BUILD_DIR names an existing, configured build to use as it is instead (its
# build type and options stay; only the benchmark's targets are built there).
#   build="$(bench_dir NAME)"
#   bench_build BUILD_DIR [NINJA_ARGS...] TARGET...   (the arguments go to ninja as given)
bench_dir() {
  if [ -n "${QUOR_BENCH_BUILD_DIR:-}" ]; then
    echo "$QUOR_BENCH_BUILD_DIR"
    return
  fi
  local base="${QUOR_BENCH_BUILD:-${TMPDIR:-/tmp}/quor-bench-$(id -u)-$(printf %s "$root" | cksum | cut -d' ' -f1)}"
  mkdir -p "$base"
  echo "$base/$1"
}
bench_build() {
  local build="$1"; shift
  if [ -z "${QUOR_BENCH_BUILD_DIR:-}" ]; then
    local launcher=()
    if command -v ccache >/dev/null; then
      launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
    fi
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUOR_BUILD_WEB=OFF -DQUOR_BUILD_WINDOW=OFF \
      "${launcher[@]}" >/dev/null
  fi
  local out
  if ! out="$(ninja -C "$build" "$@" 2>&1)"; then echo "$out" | tail -40; exit 1; fi
}
