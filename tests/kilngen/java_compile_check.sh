#!/bin/sh
# Compiles the Java of every golden, fixture and random project tree against the stand-in of
# the game's and loader's API (compile only: the stand-in has no bodies).
# Usage: java_compile_check.sh TREES_DRIVER JAVAC STUB_CLASSES FIXTURES_DIR COUNT
# The random documents come from the seed in KILN_SEED, else from the clock; a failing run
# prints its seed and the document of each tree that did not compile.
set -eu
driver=$1 javac=$2 stubs=$3 fixtures=$4 count=$5
seed=${KILN_SEED:-$(date +%s)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "random documents from seed $seed (KILN_SEED=$seed repeats this run)"
status=0
"$driver" "$work" "$fixtures" "$seed" "$count" || status=1
mkdir "$work/classes"
for batch in "$work"/batch-*.txt; do
  [ -e "$batch" ] || continue
  if ! "$javac" --release 17 -proc:none -nowarn -encoding UTF-8 -Xmaxerrs 10000 -cp "$stubs" -d "$work/classes" \
      "@$batch" >"$work/javac.txt" 2>&1; then
    status=1
    cat "$work/javac.txt"
    for tree in $(grep -o "$work/[^/]*/src/" "$work/javac.txt" | sort -u | sed "s#^$work/##; s#/src/\$##"); do
      echo "---- $tree (seed $seed) does not compile; its document:"
      cat "$work/$tree.json"
      echo
    done
  fi
done
[ "$status" -eq 0 ] && echo "every tree compiles"
exit "$status"
