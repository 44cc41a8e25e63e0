#!/usr/bin/env bash
# Mod list benchmark: 300 generated jars (~400 MB, half with icons of real sizes, 8 to 200 kB,
# some jars with 20,000 entries); `quorctl list_mods` as the mods screen calls it against the
# plain tools doing the same work in the fewest processes (one unzip -p of the entries the list
# reads through base64 into tee of a file, one openssl dgst -sha1 of the jars it hashes), cold
# and warm, and a second listing of the unchanged folder against
# ls -l of it + cat of what the list remembers + curl of the look-up. Rounds take turns with the
# order alternating; medians with min and max of processor and wall time, and the load. Not a
# test.
# Both sides run on the cores this script is given: `taskset -c 0,1 bash bench/mods/run.sh`.
# Usage: bash bench/mods/run.sh [work-folder [rounds]]   (needs ~450 MB free in the work folder)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
. "$root/bench/lib.sh"
build="$(bench_dir build-bench)"
bench_build "$build" -j3 bench_mods quorctl
work="$(mktemp -d "${1:-${TMPDIR:-/tmp}}/quor-bench-mods.XXXXXX")"
trap 'rm -rf "$work"' EXIT
"$build/bench/mods/bench_mods" "$build/quorctl" "$work" "${2:-5}"
