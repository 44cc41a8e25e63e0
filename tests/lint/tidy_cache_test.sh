#!/usr/bin/env bash
# The clang-tidy result cache (scripts/tidy-cached.py) over a two-file tree: a file is skipped
# only when everything clang-tidy would see of it was once checked clean. Each step rewrites
# the shared header (or the configuration) and states the exit status and how many of the two
# files came from the cache. The untouched file b.cpp shows that only changed files are checked
# again; the comment and macro steps show that NOLINT comments and macro definitions are part
# of a file's key; a text seen clean before is known again; and a copy of the tree in another
# folder (another clone) finds the results of the first. With one worker both files are checked
# in one batch: two files that cannot share a unit (the same name in their anonymous namespaces)
# are split and still checked and cached one by one, and a finding in either fails the run.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
CLANG_TIDY=${CLANG_TIDY:-$(command -v clang-tidy-14 || command -v clang-tidy)}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
tree=$tmp/one

config() {
  printf 'Checks: "-*,misc-redundant-expression,bugprone-macro-parentheses%s"\nWarningsAsErrors: "*"\nHeaderFilterRegex: ".*"\n' \
    "$1" >"$tree/.clang-tidy"
}
# A tree of a.cpp (including a.h) and b.cpp in $tree, with its build folder's compile commands.
make_tree() {
  mkdir -p "$tree/src" "$tree/build"
  printf '#include "a.h"\nint f(int x) { return g(x); }\n' >"$tree/src/a.cpp"
  printf 'int h(int x) { return x + 1; }\n' >"$tree/src/b.cpp"
  for f in a b; do
    printf '{"directory": "%s", "file": "%s", "command": "/usr/bin/c++ -std=c++20 -I%s -o %s.o -c %s"},\n' \
      "$tree/build" "$tree/src/$f.cpp" "$tree/src" "$f" "$tree/src/$f.cpp"
  done | sed '$ s/,$//' | { echo '['; cat; echo ']'; } >"$tree/build/compile_commands.json"
}
make_tree
config ""

failures=0
# step: what the header holds (or "config:EXTRA" for a changed check list), expected status,
# expected number of files taken from the cache.
step() {
  local name=$1 content=$2 want_rc=$3 want_cached=$4 out rc=0
  case $content in
    config:*) config "${content#config:}" ;;
    *) printf '%b\n' "$content" >"$tree/src/a.h" ;;
  esac
  out=$(python3 "$repo/scripts/tidy-cached.py" "$tree/build" "$tree/src" "${JOBS:-2}" "$CLANG_TIDY" "$tmp/cache" 2>&1) || rc=$?
  local cached
  cached=$(sed -n 's/^tidy: 2 files, \([0-9]*\) unchanged.*/\1/p' <<<"$out")
  if [ "$rc" != "$want_rc" ] || [ "$cached" != "$want_cached" ]; then
    echo "FAIL $name: status $rc (want $want_rc), from cache '$cached' (want $want_cached)"
    echo "$out"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

step "first run checks both" 'inline int g(int x) { return x; }' 0 0
step "rerun checks nothing" 'inline int g(int x) { return x; }' 0 2
step "header change re-checks its includer" 'inline int g(int x) { return x - x; }  // NOLINT' 0 1
step "dropping a NOLINT re-checks and fails" 'inline int g(int x) { return x - x; }' 1 1
step "a file with findings is never cached" 'inline int g(int x) { return x - x; }' 1 1
step "fixed again: the text checked clean before" 'inline int g(int x) { return x; }' 0 2
step "unused macro definition is seen" 'inline int g(int x) { return x; }\n#define SUM(a, b) a + b' 1 1
step "clean header" 'inline int g(int x) { return x; }' 0 2
step "changed configuration re-checks all" 'config:,bugprone-assert-side-effect' 0 0
tree=$tmp/other/clone
make_tree
config ",bugprone-assert-side-effect"
step "another clone of the same text checks nothing" 'inline int g(int x) { return x; }' 0 2
step "and its own change re-checks only its file" 'inline int g(int x) { return x + 0; }' 0 1


# Batches: one worker puts both files into one unit.
JOBS=1
tree=$tmp/batch/one
make_tree
config ""
printf '#include "a.h"\nnamespace { int k = 1; }\nint f(int x) { return g(x) + k; }\n' >"$tree/src/a.cpp"
printf 'namespace { int k = 2; }\nint h(int x) { return x + k; }\n' >"$tree/src/b.cpp"
step "a batch that cannot be one unit is split and checked" 'inline int g(int x) { return x; }' 0 0
step "and each of its files was cached" 'inline int g(int x) { return x; }' 0 2
printf 'namespace { int k = 2; }\nint h(int x) { return x - x + k; }\n' >"$tree/src/b.cpp"
step "a finding in one file of a batch fails the run" 'inline int g(int x) { return x + 1; }' 1 0
printf 'int h(int x) { return x + 2; }\n' >"$tree/src/b.cpp"
step "a batch that compiles as one unit" 'inline int g(int x) { return x + 2; }' 0 0
step "caches both of its files" 'inline int g(int x) { return x + 2; }' 0 2
printf 'int h(int x) { return x - x; }\n' >"$tree/src/b.cpp"
out=$(python3 "$repo/scripts/tidy-cached.py" "$tree/build" "$tree/src" 1 "$CLANG_TIDY" "$tmp/cache" 2>&1) && rc=0 || rc=$?
if [ "$rc" = 1 ] && grep -q "src/b.cpp:1:.*misc-redundant-expression" <<<"$out"; then
  echo "ok   a finding in a batch names its own file and line"
else
  echo "FAIL a finding in a batch names its own file and line: status $rc"
  echo "$out"
  failures=$((failures + 1))
fi

[ "$failures" = 0 ]
