#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test (C++ and front-end), runs the C++
# unit tests again in two instrumented builds: AddressSanitizer + UndefinedBehaviorSanitizer
# (build-asan, which also runs every fuzz target for a bounded time) and ThreadSanitizer
# (build-tsan), and runs the Windows build's tests under Wine (scripts/test-windows.sh).
# Any failing test, crash, leak or sanitizer report fails the run.
# QUOR_SANITIZERS=0 leaves the instrumented runs out and QUOR_WINDOWS=0 the Windows set (a
# quicker check while developing).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
source scripts/build-env.sh
mkdir -p build

# The C library's allocator asks the kernel for huge pages (where the system leaves them to the
# program's choice): the compilers, clang-tidy and the tests allocate a lot of fresh memory, and
# each 4 KiB page of it costs a fault, which on a virtual machine is dear. The tests' processor
# time falls by about a quarter on one; on a system without huge pages the setting does nothing.
export GLIBC_TUNABLES="${GLIBC_TUNABLES:+$GLIBC_TUNABLES:}glibc.malloc.hugetlb=1"

# The lint checks and their tests start Python some sixty times. Where `python3` is a version
# manager's shim (pyenv's is a shell script that works out the interpreter anew at each start),
# each start costs most of a second of processor time; the run calls the interpreter the shim
# chooses directly, through a link in the build folder ahead of it on the PATH.
python=$(python3 -c 'import sys; print(sys.executable)')
if [ -n "$python" ] && [ "$python" != "$(command -v python3)" ]; then
  mkdir -p build/python
  ln -sfn "$python" build/python/python3
  export PATH=$PWD/build/python:$PATH
fi

# The Windows set (scripts/test-windows.sh): "deps" makes its cross-built libraries and "run"
# builds it and runs its tests under Wine.
windows_step() { [ "${QUOR_WINDOWS:-1}" != 0 ]; }
# The cross-built libraries need nothing of the host build: they build from the start, beside
# everything else, at the same priority as the host build. On a cold machine they are the
# longest chain of the run (each library's configure step runs its checks one after another),
# so at a lower priority they were still building when every other test had ended.
windeps=
if windows_step deps; then
  scripts/test-windows.sh deps >build/windows-deps.log 2>&1 &
  windeps=$!
fi

configure_plain
cmake --build build -j"$jobs"

# The instrumented builds compile with clang (libFuzzer comes with it), -O1 and line tables
# only, which keeps the sanitizers' reports readable and their builds short. They are unity
# builds: each target's sources are compiled eight to a unit, so the headers nearly every file
# includes (the JSON library, the standard library, asio) are parsed and their templates
# compiled once per eight files instead of once per file, most of a cold build's time. The
# plain build stays one unit per file (clang-tidy reads its compile commands, and a missing
# include shows there). They build at a low priority while the plain tests run (most of which
# wait on browsers, servers and children rather than compute; with a warm compiler cache the
# builds are mostly links), one tree after the other so their compilers never hold the memory
# of two; their tests run once the plain tests are done, so the timing-sensitive browser and
# window tests never share the machine with them. Each run's whole output goes to build-<run>/run.log; the summaries are shown as
# each run ends.
# QUOR_SANITIZERS chooses the runs: "asan,tsan" (the default, or 1), "asan" or "tsan" alone,
# 0 for none.
case "${QUOR_SANITIZERS:-1}" in
  0) runs=() ;;
  1) runs=(asan tsan) ;;
  *) IFS=', ' read -ra runs <<<"$QUOR_SANITIZERS" ;;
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
    -DCMAKE_UNITY_BUILD=ON "${launcher[@]}" -DQUOR_TEST_JOBS="$jobs" "${opts[@]}" >"$dir/run.log" 2>&1 || { cat "$dir/run.log"; return 1; }
}
# Once the plain tests have ended, what is left of a build is the run's longest chain, and at a
# low priority on a machine busy with other work it would wait behind all of it. A program may
# not take back a nice value without privileges, so the plain tests' end stops the low-priority
# ninja (which keeps every object it finished) and the build goes on at the normal priority.
plain_ended=build/.plain-tests-ended
rm -f "$plain_ended"
build() {
  local dir=build-$1
  if [ ! -e "$plain_ended" ]; then
    nice -n 10 ninja -C "$dir" -j"$jobs" >>"$dir/run.log" 2>&1 &
    local ninja=$!
    echo "$ninja" >"$dir/.low-priority-build"
    # The plain tests may have ended between the look above and the note of the process.
    [ ! -e "$plain_ended" ] || kill -INT "$ninja" 2>/dev/null || true
    if wait "$ninja"; then return 0; fi
    # A build that failed on its own fails the run; one stopped for the plain tests' end goes on.
    [ -e "$plain_ended" ] || return 1
  fi
  ninja -C "$dir" -j"$jobs" >>"$dir/run.log" 2>&1
}
# Called once the plain tests have ended.
raise_builds() {
  touch "$plain_ended"
  local f
  for f in build-*/.low-priority-build; do
    [ -e "$f" ] || continue
    # A build that has just ended has nothing left to stop.
    kill -INT "$(cat "$f")" 2>/dev/null || true
    rm -f "$f"
  done
}
# A ThreadSanitizer run is several times slower than a plain one; its time limit says so.
run_tests() {
  local limit=900
  [ "$1" = tsan ] && limit=1800
  ctest --test-dir "build-$1" --output-on-failure -j"$jobs" --timeout $limit >>"build-$1/run.log" 2>&1
}
declare -A builder
previous=
for run in "${runs[@]}"; do
  configure "$run"
  # Each tree waits for the one before it to finish building (whatever its outcome).
  (
    if [ -n "$previous" ]; then while kill -0 "$previous" 2>/dev/null; do sleep 5; done; fi
    build "$run"
  ) &
  builder[$run]=$!
  previous=$!
done

status=0
ctest --test-dir build --output-on-failure -j"$jobs" --timeout 600 || status=1
raise_builds

# After the plain tests: the instrumented test runs one after the other, each with every core
# (a sanitizer's run is several times slower than a plain one, and two of them beside each
# other on a machine of two cores would leave each test a third of a core), the Windows set
# beside them at a lower priority. The Windows run takes the libraries' prefix lock, so it
# waits for a deps build still going on its own while the instrumented tests run.
winrun=
if windows_step run; then
  nice -n 10 scripts/test-windows.sh run >build/windows-run.log 2>&1 &
  winrun=$!
fi
for run in "${runs[@]}"; do
  if wait "${builder[$run]}"; then
    run_tests "$run" || status=1
  else
    status=1
  fi
  echo "=== build-$run (whole output in build-$run/run.log)"
  if grep -q "^100% tests passed" "build-$run/run.log"; then
    sed -n '/tests passed/,$p' "build-$run/run.log"
  else
    cat "build-$run/run.log"
  fi
done
if [ -n "$windeps" ] && ! wait "$windeps"; then
  echo "=== scripts/test-windows.sh deps failed (build/windows-deps.log):"
  cat build/windows-deps.log
  status=1
fi
if [ -n "$winrun" ]; then
  echo "=== scripts/test-windows.sh run (whole output in build/windows-run.log)"
  if wait "$winrun"; then
    tail -n 5 build/windows-run.log
  else
    cat build/windows-run.log
    status=1
  fi
fi
exit $status
