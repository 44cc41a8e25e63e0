#!/usr/bin/env bash
# Mod list benchmark: 300 generated jars (~400 MB, half with icons, some with 20,000
# entries); list_mods without network against unzip -p and openssl dgst -sha1 doing the same
# work (the same entries read, the same jars hashed, as many workers as the list's threads),
# both cold and warm, and a second (warm) list_mods against the first. Prints ratios and
# bytes read.
# Usage: bash bench/mods/run.sh [work-folder]   (needs ~450 MB free in the work folder)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
. "$root/bench/lib.sh"
build="$(bench_dir build-bench)"
bench_build "$build" -j3 bench_mods
work="$(mktemp -d "${1:-${TMPDIR:-/tmp}}/quor-bench-mods.XXXXXX")"
trap 'rm -rf "$work"' EXIT
"$build/bench/mods/bench_mods" "$work"
