#!/usr/bin/env bash
# Server sync benchmark: a sync whose 300 files are all present already (one read pass for
# SHA-1 and SHA-256) against sha1sum followed by sha256sum over the same mods folder.
# Usage: bash bench/modsync/run.sh [work-folder]   (needs ~200 MiB free; uses ./build)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${QUOR_BUILD_DIR:-$root/build}"
if ! out="$(cmake --build "$build" --target bench_modsync 2>&1)"; then echo "$out" | tail -40; exit 1; fi
work="$(mktemp -d "${1:-${TMPDIR:-/tmp}}/quor-bench-modsync.XXXXXX")"
trap 'rm -rf "$work"' EXIT
"$build/bench/modsync/bench_modsync" "$work"
