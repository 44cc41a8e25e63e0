#!/usr/bin/env bash
# Studio benchmarks; each prints ratios, none is a test.
# 1. Generator: a 40 MB project document (200 blocks, 200 items, 30 entities, large textures
#    and sounds) generated into a folder, against `cat` of the document and `cp -r` of the
#    generated tree, rounds taking turns; and the generator's peak memory against the
#    document's size. Every figure names its yardstick and the load.
# 2. The studio's commands through the bridge: launch_minecraft and save_project_to_file of the
#    same document sent through `quorctl serve` as the page sends it, against the same bytes
#    posted to a plain server plus the work by plain means (the generator in process; `cp` +
#    `sync` of the document), both parts printed; rounds taking turns with the order
#    alternating, medians with min and max; peak memory against the document's size.
# 3. The assistant's event-stream reader: 10 MB against 1 MB of stream in random chunk sizes,
#    typical answers and one long line in small chunks (linear is 10x).
# Usage: bash bench/kilnworks/run.sh [work-folder]   (needs ~300 MB free in the work folder)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
. "$root/bench/lib.sh"
build="$(bench_dir build-bench)"
bench_build "$build" bench_kilnworks bench_kilnworks_sse bench_kilnworks_bridge quorctl
work="$(mktemp -d "${1:-${TMPDIR:-/tmp}}/quor-bench-kilnworks.XXXXXX")"
trap 'rm -rf "$work"' EXIT
"$build/bench/kilnworks/bench_kilnworks" "$work"
rm -rf "${work:?}"/*
"$build/bench/kilnworks/bench_kilnworks_bridge" "$build/quorctl" "$work"
"$build/bench/kilnworks/bench_kilnworks_sse"
