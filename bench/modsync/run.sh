#!/usr/bin/env bash
# Server sync benchmark: a sync whose 300 files are all present already (one read pass for
# SHA-1 and SHA-256) against `openssl dgst -sha1` followed by `openssl dgst -sha256` over the
# same mods folder, one process each.
# Usage: bash bench/modsync/run.sh [work-folder]   (needs ~200 MiB free)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
. "$root/bench/lib.sh"
build="$(bench_dir build-bench)"
bench_build "$build" bench_modsync
work="$(mktemp -d "${1:-${TMPDIR:-/tmp}}/quor-bench-modsync.XXXXXX")"
trap 'rm -rf "$work"' EXIT
"$build/bench/modsync/bench_modsync" "$work"
