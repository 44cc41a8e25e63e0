#!/usr/bin/env bash
# JSON reader benchmark: one object of 200,000 keys against one of 20,000 (the ratio shows
# whether reading stays linear; 10 is linear, anything up to 15 passes), and both against
# the JSON library's own unordered reader.
# Usage: bash bench/json/run.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$root/build-bench"
. "$root/bench/lib.sh"
bench_build "$build" bench_json
"$build/bench/json/bench_json"
