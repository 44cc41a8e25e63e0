#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test (C++ and front-end). With
# QUOR_SANITIZERS=1 it then runs the C++ unit tests again in two instrumented builds:
# AddressSanitizer + UndefinedBehaviorSanitizer (which also runs every fuzz target for a
# bounded time) and ThreadSanitizer; any failure, crash, leak or sanitizer report fails the run.
# (Opt-in until both instrumented runs are clean over every module.)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs" --timeout 600

[ "${QUOR_SANITIZERS:-0}" = 1 ] || exit 0

# The instrumented builds compile with clang (libFuzzer comes with it) and -O1, which keeps
# the sanitizers' reports readable and their builds short.
instrumented() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g" "$@"
  cmake --build "$dir" -j"$jobs"
}
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tests/tsan.supp"
instrumented build-asan -DQUOR_SANITIZE=address,undefined -DQUOR_FUZZ=ON
ctest --test-dir build-asan --output-on-failure -j"$jobs" --timeout 900
instrumented build-tsan -DQUOR_SANITIZE=thread
ctest --test-dir build-tsan --output-on-failure -j"$jobs" --timeout 900
