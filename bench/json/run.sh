#!/usr/bin/env bash
# JSON reader benchmark: one object of 200,000 keys against one of 20,000 (the ratio shows
# whether reading stays linear; 10 is linear, anything up to 15 passes), and both against
# the JSON library's own unordered reader.
# Usage: bash bench/json/run.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$root/build-bench"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUOR_BUILD_WEB=OFF -DQUOR_BUILD_WINDOW=OFF >/dev/null
if ! out="$(ninja -C "$build" bench_json 2>&1)"; then echo "$out" | tail -40; exit 1; fi
"$build/bench/json/bench_json"
