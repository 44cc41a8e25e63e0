#!/usr/bin/env bash
# Loader benchmark: preparing an installed Forge-style profile with 60 libraries against the
# vanilla preparation of the same libraries, 25 ms added to every answer of the fake
# repository. Prints the ratio; not a test.
# Usage: bash bench/loaders/run.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$root/build-bench-loaders"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUOR_BUILD_WEB=OFF -DQUOR_BUILD_WINDOW=OFF >/dev/null
if ! out="$(ninja -C "$build" bench_loaders 2>&1)"; then echo "$out" | tail -40; exit 1; fi
"$build/bench/loaders/bench_loaders"
