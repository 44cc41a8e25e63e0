# Sourced by the benchmarks' run.sh: a Release build without the window or the web pages,
# in its own folder, holding only the targets a benchmark needs.
#   bench_build BUILD_DIR [NINJA_ARGS...] TARGET...   (the arguments go to ninja as given)
bench_build() {
  local build="$1"; shift
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUOR_BUILD_WEB=OFF -DQUOR_BUILD_WINDOW=OFF >/dev/null
  local out
  if ! out="$(ninja -C "$build" "$@" 2>&1)"; then echo "$out" | tail -40; exit 1; fi
}
