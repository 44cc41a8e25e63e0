#!/usr/bin/env bash
# The clang-tidy result cache (scripts/tidy-cached.py) over a two-file tree: a file is skipped
# only while everything clang-tidy would see of it is unchanged since a clean check. Each step
# rewrites the shared header (or the configuration) and states the exit status and how many of
# the two files came from the cache. The untouched file b.cpp shows that only changed files
# are checked again; the comment and macro steps show that NOLINT comments and macro
# definitions are part of a file's key.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
CLANG_TIDY=${CLANG_TIDY:-$(command -v clang-tidy-14 || command -v clang-tidy)}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/src" "$tmp/build"

config() {
  printf 'Checks: "-*,misc-redundant-expression,bugprone-macro-parentheses%s"\nWarningsAsErrors: "*"\nHeaderFilterRegex: ".*"\n' \
    "$1" >"$tmp/.clang-tidy"
}
config ""
printf '#include "a.h"\nint f(int x) { return g(x); }\n' >"$tmp/src/a.cpp"
printf 'int h(int x) { return x + 1; }\n' >"$tmp/src/b.cpp"
for f in a b; do
  printf '{"directory": "%s", "file": "%s", "command": "/usr/bin/c++ -std=c++20 -I%s -o %s.o -c %s"},\n' \
    "$tmp/build" "$tmp/src/$f.cpp" "$tmp/src" "$f" "$tmp/src/$f.cpp"
done | sed '$ s/,$//' | { echo '['; cat; echo ']'; } >"$tmp/build/compile_commands.json"

failures=0
# step: what the header holds (or "config:EXTRA" for a changed check list), expected status,
# expected number of files taken from the cache.
step() {
  local name=$1 content=$2 want_rc=$3 want_cached=$4 out rc=0
  case $content in
    config:*) config "${content#config:}" ;;
    *) printf '%b\n' "$content" >"$tmp/src/a.h" ;;
  esac
  out=$(python3 "$repo/scripts/tidy-cached.py" "$tmp/build" "$tmp/src" 2 "$CLANG_TIDY" "$tmp/cache" 2>&1) || rc=$?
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
step "fixed again" 'inline int g(int x) { return x; }' 0 1
step "unused macro definition is seen" 'inline int g(int x) { return x; }\n#define SUM(a, b) a + b' 1 1
step "clean header" 'inline int g(int x) { return x; }' 0 1
step "changed configuration re-checks all" 'config:,bugprone-assert-side-effect' 0 0

[ "$failures" = 0 ]
