#!/usr/bin/env bash
# The assistant's event-stream reader: 10 MB against 1 MB of stream in random chunk sizes,
# typical answers and one long line in small chunks. Prints the ratios (linear is 10x).
# Usage: bash bench/kilnworks/run.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$root/build-bench"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUOR_BUILD_WEB=OFF -DQUOR_BUILD_WINDOW=OFF >/dev/null
if ! out="$(ninja -C "$build" bench_kilnworks 2>&1)"; then echo "$out" | tail -40; exit 1; fi
"$build/bench/kilnworks/bench_kilnworks"
