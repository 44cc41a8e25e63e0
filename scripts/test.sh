#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test (C++ and front-end), and runs the
# C++ unit tests again in instrumented builds: AddressSanitizer + UndefinedBehaviorSanitizer
# (build-asan, which also runs every fuzz target for a bounded time) and, on request,
# ThreadSanitizer (build-tsan). Any failing test, crash, leak or sanitizer report fails the run.
# QUOR_SANITIZERS=0 leaves the instrumented runs out (a quicker check while developing).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"

# The instrumented builds compile with clang (libFuzzer comes with it), -O1 and line tables
# only, which keeps the sanitizers' reports readable and their builds short. They build at a
# low priority while the plain tests run (most of which wait on browsers, servers and children
# rather than compute), one tree at a time; their tests run once the plain tests are done, so
# the timing-sensitive browser and window tests never share the machine with them. Each run's
# whole output goes to build-<run>/run.log; the summaries are shown at the end.
# QUOR_SANITIZERS chooses the runs: "asan" (the default), "tsan", "asan,tsan" (or 1) for both,
# 0 for none. ThreadSanitizer joins the default once its run is clean over every module.
case "${QUOR_SANITIZERS:-asan}" in
  0) runs=() ;;
  1) runs=(asan tsan) ;;
  *) IFS=', ' read -ra runs <<<"${QUOR_SANITIZERS:-asan}" ;;
esac
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tests/tsan.supp"
configure() {
  local dir=build-$1 opts
  case $1 in
    asan) opts=(-DQUOR_SANITIZE=address,undefined -DQUOR_FUZZ=ON) ;;
    tsan) opts=(-DQUOR_SANITIZE=thread) ;;
    *) echo "QUOR_SANITIZERS: unknown run '$1' (asan, tsan)" >&2; return 1 ;;
  esac
  mkdir -p "$dir"
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only" \
    "${opts[@]}" >"$dir/run.log" 2>&1 || { cat "$dir/run.log"; return 1; }
}
build() { nice -n 10 cmake --build "build-$1" -j"$jobs" >>"build-$1/run.log" 2>&1; }
run_tests() { ctest --test-dir "build-$1" --output-on-failure -j"$jobs" --timeout 900 >>"build-$1/run.log" 2>&1; }
for run in "${runs[@]}"; do configure "$run"; done
if [ ${#runs[@]} -gt 0 ]; then
  ( for run in "${runs[@]}"; do build "$run" || exit 1; done ) &
  instrumented=$!
fi

status=0
ctest --test-dir build --output-on-failure -j"$jobs" --timeout 600 || status=1
if [ ${#runs[@]} -gt 0 ]; then
  if wait "$instrumented"; then
    for run in "${runs[@]}"; do run_tests "$run" || status=1; done
  else
    status=1
  fi
  for run in "${runs[@]}"; do
    echo "=== build-$run (whole output in build-$run/run.log)"
    if grep -q "^100% tests passed" "build-$run/run.log"; then
      sed -n '/tests passed/,$p' "build-$run/run.log"
    else
      cat "build-$run/run.log"
    fi
  done
fi
exit $status
