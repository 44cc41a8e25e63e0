#!/usr/bin/env bash
# Studio benchmarks; each prints ratios, none is a test.
# 1. Generator: a 40 MB project document (200 blocks, 200 items, 30 entities, large textures
#    and sounds) generated into a folder, against `cat` of the document and `cp -r` of the
#    generated tree, rounds taking turns; and the generator's peak memory against the
#    document's size. Every figure names its yardstick and the load.
# 2. The assistant's event-stream reader: 10 MB against 1 MB of stream in random chunk sizes,
#    typical answers and one long line in small chunks (linear is 10x).
# Usage: bash bench/kilnworks/run.sh [work-folder]   (needs ~150 MB free in the work folder)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
. "$root/bench/lib.sh"
build="$(bench_dir build-bench)"
bench_build "$build" bench_kilnworks bench_kilnworks_sse
work="$(mktemp -d "${1:-${TMPDIR:-/tmp}}/quor-bench-kilnworks.XXXXXX")"
trap 'rm -rf "$work"' EXIT
"$build/bench/kilnworks/bench_kilnworks" "$work"
"$build/bench/kilnworks/bench_kilnworks_sse"
