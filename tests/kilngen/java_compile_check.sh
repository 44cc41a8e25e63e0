#!/bin/sh
# Compiles the Java of every golden, fixture and random project tree against the stand-in of
# the game's and loader's API (compile only: the stand-in has no bodies), each tree in its own
# compiler run with flow analysis on, all in one JVM (driver/CompileEach.java).
# Usage: java_compile_check.sh TREES_DRIVER JAVA STUB_CLASSES FIXTURES_DIR COUNT
# The random documents come from the seed in KILN_SEED, else from the clock; a failing run
# prints its seed and the document of each tree that did not compile.
set -eu
driver=$1 java=$2 stubs=$3 fixtures=$4 count=$5
compile_each="$(dirname "$0")/driver/CompileEach.java"
seed=${KILN_SEED:-$(date +%s)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "random documents from seed $seed (KILN_SEED=$seed repeats this run)"
status=0
"$driver" "$work" "$fixtures" "$seed" "$count" || status=1
if ! "$java" "$compile_each" "$stubs" "$work/trees.txt" 2 >"$work/javac.txt" 2>&1; then
  status=1
  cat "$work/javac.txt"
  for tree in $(sed -n "s#^FAILED $work/\([^/]*\)/src/main/java\$#\1#p" "$work/javac.txt"); do
    echo "---- $tree (seed $seed) does not compile; its document:"
    cat "$work/$tree.json"
    echo
  done
else
  tail -n 1 "$work/javac.txt"
fi
[ "$status" -eq 0 ] && echo "every tree compiles"
exit "$status"
