#!/usr/bin/env bash
# Launch benchmark: cold asset install (pool of 8 vs pool of 1 vs curl --parallel), warm
# launch to "launched" and to the game's first line vs java by hand, 200,000 output lines.
# Everything runs against loopback fakes; needs javac and curl. Prints ratios; not a test.
# Usage: bash bench/launch/run.sh [work-folder [assets|launch]]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$root/build-bench-launch"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUOR_BUILD_WEB=OFF -DQUOR_BUILD_WINDOW=OFF >/dev/null
if ! out="$(ninja -C "$build" bench_launch quorctl 2>&1)"; then echo "$out" | tail -40; exit 1; fi
work="$(mktemp -d "${1:-${TMPDIR:-/tmp}}/quor-bench-launch.XXXXXX")"
trap 'rm -rf "$work"' EXIT
"$build/bench/launch/bench_launch" "$work" "${2:-}"
