#!/usr/bin/env bash
# Every benchmark's targets are known to the build: each bench/*/run.sh names what it builds on
# its `bench_build` line, and the window benchmark (bench.py) names its programs. The benches
# are not built by the test run, so a target lost in a reorganisation ("unknown target
# 'bench_kilnworks'") would otherwise only show when someone next runs that benchmark. Asks
# ninja about each of them in BUILD_DIR (`ninja -t query`): nothing is built.
#   bench_targets_test.sh BUILD_DIR
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
build=$1
targets=()
for script in "$repo"/bench/*/run.sh; do
  # A benchmark that builds nothing (the page's, run in Chromium) does not source bench/lib.sh.
  if ! line=$(grep -E '^bench_build ' "$script"); then
    grep -q 'bench/lib.sh' "$script" && { echo "FAIL ${script#"$repo"/}: no bench_build line"; exit 1; }
    continue
  fi
  for word in ${line#bench_build}; do
    case $word in \"\$build\" | -*) ;; *) targets+=("$word") ;; esac
  done
done
targets+=($(sed -n 's/.*build the targets \([a-z_, -]*\).*/\1/p' "$repo/bench/window/bench.py" | tr -d ',' | sed 's/ and / /'))
if ! out=$(ninja -C "$build" -t query "${targets[@]}" 2>&1); then
  echo "FAIL: $(grep -m1 "unknown target" <<<"$out" || tail -n 3 <<<"$out")"
  exit 1
fi
echo "ok   ${#targets[@]} benchmark targets known: ${targets[*]}"
