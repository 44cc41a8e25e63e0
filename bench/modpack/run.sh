#!/usr/bin/env bash
# Modpack import benchmark: a CurseForge modpack of 300 mods and an own pack listing 300
# Modrinth files (about 146 MB), each imported by `quorctl import_profile` from a loopback fake
# with 0, 25 and 100 ms before every answer, against the plain tools doing the same work started
# from the same parent: `curl --parallel --parallel-max 16` over the same requests followed by
# `openssl dgst -sha1` of the files; rounds taking turns with the order alternating; medians
# with min and max of wall time (vs curl + openssl) and processor time (vs curl), the import's
# peak memory and the load. Not a test.
# Usage: bash bench/modpack/run.sh [work-folder [rounds]]   (needs ~450 MB free in the work folder)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
. "$root/bench/lib.sh"
build="$(bench_dir build-bench-modpack)"
bench_build "$build" bench_modpack quorctl
work="$(mktemp -d "${1:-${TMPDIR:-/tmp}}/quor-bench-modpack.XXXXXX")"
trap 'rm -rf "$work"' EXIT
"$build/bench/modpack/bench_modpack" "$build/quorctl" "$work" "${2:-5}"
