#!/bin/sh
# Reads every tree of the native generator's compile check as the game reads it: the driver
# writes the golden, fixture and random trees, each beside its document, and the studio's id
# check (web/kilnworks/src/lib/project/tree-ids.ts) resolves every id each tree names.
# Usage: ids_check.sh TREES_DRIVER NPM WEB_FOLDER FIXTURES_DIR COUNT
# The random documents come from the seed in KILN_SEED, else from the clock.
set -eu
driver=$1 npm=$2 web=$3 fixtures=$4 count=$5
seed=${KILN_SEED:-$(date +%s)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "random documents from seed $seed (KILN_SEED=$seed repeats this run)"
"$driver" "$work" "$fixtures" "$seed" "$count"
cd "$web"
KILN_NATIVE_TREES="$work" "$npm" exec --no -- vitest run src/lib/project/tree-ids.test.ts
