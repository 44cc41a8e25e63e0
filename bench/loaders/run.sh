#!/usr/bin/env bash
# Loader benchmark: preparing an installed Forge-style profile with 60 libraries against the
# vanilla preparation of the same libraries, 25 ms added to every answer of the fake
# repository. Prints the ratio; not a test.
# Usage: bash bench/loaders/run.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
. "$root/bench/lib.sh"
build="$(bench_dir build-bench-loaders)"
bench_build "$build" bench_loaders
"$build/bench/loaders/bench_loaders"
