#!/usr/bin/env bash
# Launch benchmark: cold asset install (HTTP/1.1 and HTTP/2 against their latency limits, and
# against curl --parallel-max 16), warm launch with Java from PATH to "launched" and to the
# game's first line vs java by hand, 200,000 output lines, a first launch stage by stage
# against its latency limit, quorctl --list and list_profiles vs /bin/true, all three started
# alike from a small C parent (spawn_time.c).
# Everything runs against loopback fakes; needs javac and curl. Prints ratios; not a test.
# Usage: bash bench/launch/run.sh [work-folder [assets|launch|cold|list]]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
. "$root/bench/lib.sh"
build="$(bench_dir build-bench-launch)"
bench_build "$build" bench_launch bench_spawn_time quorctl
work="$(mktemp -d "${1:-${TMPDIR:-/tmp}}/quor-bench-launch.XXXXXX")"
trap 'rm -rf "$work"' EXIT
"$build/bench/launch/bench_launch" "$work" "${2:-}"
