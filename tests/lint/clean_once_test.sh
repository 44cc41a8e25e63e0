#!/usr/bin/env bash
# scripts/clean-once.sh skips a check only for the very text it once passed on: a rerun of the
# same files skips it, a changed, added or removed file runs it again, a failure leaves no stamp,
# the package lock inside node_modules counts while the rest of node_modules does not, and a
# copy of the tree in another folder finds the first one's stamp.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export QUOR_CHECK_CACHE=$tmp/cache
tree=$tmp/one
mkdir -p "$tree/pkg/src" "$tree/pkg/node_modules/lib"
echo 'let a = 1;' >"$tree/pkg/src/a.ts"
echo '{"v": 1}' >"$tree/pkg/node_modules/.package-lock.json"
mkdir -p "$tree/pkg/docs"  # a path with no node_modules of its own

failures=0
# step NAME WANT: runs a check that counts its runs and fails when the tree holds FAIL; WANT is
# "ran", "skipped" or "failed".
step() {
  local name=$1 want=$2 before after rc=0 got
  before=$(cat "$tmp/runs" 2>/dev/null || echo 0)
  (cd "$tree" && bash "$repo/scripts/clean-once.sh" demo pkg pkg/docs -- bash -c \
    "echo \$(( \$(cat '$tmp/runs' 2>/dev/null || echo 0) + 1 )) >'$tmp/runs'; ! grep -rq FAIL pkg/src") >/dev/null 2>&1 || rc=$?
  after=$(cat "$tmp/runs" 2>/dev/null || echo 0)
  if [ "$rc" != 0 ]; then got=failed; elif [ "$before" = "$after" ]; then got=skipped; else got=ran; fi
  if [ "$got" = "$want" ]; then echo "ok   $name"; else echo "FAIL $name: $got (want $want)"; failures=$((failures + 1)); fi
}

step "first run checks" ran
step "the same text is skipped" skipped
echo 'let b = 2;' >"$tree/pkg/src/b.ts"
step "an added file checks again" ran
echo 'let b = 3;' >"$tree/pkg/src/b.ts"
step "a changed file checks again" ran
echo 'let FAIL = 1;' >"$tree/pkg/src/c.ts"
step "a failing check fails" failed
step "and is never skipped" failed
rm "$tree/pkg/src/c.ts"
step "removing the file gives the text that passed" skipped
echo 'x' >"$tree/pkg/node_modules/lib/index.js"
step "node_modules' files do not count" skipped
echo '{"v": 2}' >"$tree/pkg/node_modules/.package-lock.json"
step "its lock file does" ran
cp -a "$tree" "$tmp/two"
tree=$tmp/two
step "another copy of the same text is skipped" skipped

[ "$failures" = 0 ]
