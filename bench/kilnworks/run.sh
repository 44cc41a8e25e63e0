#!/usr/bin/env bash
# Studio generator benchmark: a 40 MB project document (200 blocks, 200 items, 30 entities,
# large textures and sounds) generated into a folder, against reading the document and
# writing the same files' bytes by hand; and the generator's peak memory against the
# document's size. Prints ratios; not a test.
# Usage: bash bench/kilnworks/run.sh [work-folder]   (needs ~150 MB free in the work folder)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$root/build-bench"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUOR_BUILD_WEB=OFF -DQUOR_BUILD_WINDOW=OFF >/dev/null
if ! out="$(ninja -C "$build" bench_kilnworks 2>&1)"; then echo "$out" | tail -40; exit 1; fi
work="$(mktemp -d "${1:-${TMPDIR:-/tmp}}/quor-bench-kilnworks.XXXXXX")"
trap 'rm -rf "$work"' EXIT
"$build/bench/kilnworks/bench_kilnworks" "$work"
