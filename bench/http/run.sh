#!/usr/bin/env bash
# Shared HTTP client benchmark: streamed 256 MiB download with SHA-256 vs curl -o followed by
# openssl dgst -sha256 of the same file, 2,000 sequential small
# GETs vs one curl process, SHA-256 raw in process at openssl speed's buffer sizes vs
# libcrypto itself, and of a 1 GiB file vs openssl dgst. Rounds take turns with the order
# alternating; prints medians with min and max, their ratios and the load.
# Usage: bash bench/http/run.sh [work-folder]   (needs ~1.3 GiB free in the work folder)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
. "$root/bench/lib.sh"
build="$(bench_dir build-bench)"
bench_build "$build" bench_http
work="$(mktemp -d "${1:-${TMPDIR:-/tmp}}/quor-bench-http.XXXXXX")"
trap 'rm -rf "$work"' EXIT
"$build/bench/http/bench_http" "$work"
