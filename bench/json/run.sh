#!/usr/bin/env bash
# JSON reader benchmark: one object of 200,000 keys against one of 20,000 (the ratio shows
# whether reading stays linear; 10 is linear, the target is 12), and both against the JSON
# library's own unordered reader, all with the allocator's defaults.
# Usage: bash bench/json/run.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
. "$root/bench/lib.sh"
build="$(bench_dir build-bench)"
bench_build "$build" bench_json
"$build/bench/json/bench_json"
