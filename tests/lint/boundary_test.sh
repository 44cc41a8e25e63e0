#!/usr/bin/env bash
# The platform boundary check (scripts/lint-boundary.py) over a small tracked tree: a call in
# code fails and names its file and line, the same words in comments and strings or inside
# src/platform do not, an allowed use passes only with a reason, and an allow-list entry that
# matches nothing fails so the list cannot go stale.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/src/base" "$tmp/src/platform"
cat >"$tmp/src/base/quiet.cpp" <<'CPP'
// fs::remove_all(p) and getenv("HOME") are only named here,
/* and here: pthread_create(&t, nullptr, f, nullptr); */
const char* text = "std::ofstream out; #ifdef _WIN32";
bool keep = std::filesystem::exists(p);  // a look is no change
CPP
cat >"$tmp/src/platform/os_linux.cpp" <<'CPP'
#include <unistd.h>
const char* home = std::getenv("HOME");
CPP
git -C "$tmp" init -q
lint() { git -C "$tmp" add -A && python3 "$repo/scripts/lint-boundary.py" "$tmp" "$tmp/allow.txt" 2>&1; }

failures=0
# case: the body of src/base/loud.cpp, the allow-list, expected status, text the output holds
check() {
  local name=$1 body=$2 allow=$3 want_rc=$4 want_text=$5 out rc=0
  if [ -n "$body" ]; then printf '%b\n' "$body" >"$tmp/src/base/loud.cpp"; else rm -f "$tmp/src/base/loud.cpp"; fi
  printf '%b' "$allow" >"$tmp/allow.txt"
  out=$(lint) || rc=$?
  if [ "$rc" != "$want_rc" ] || ! grep -qF -- "$want_text" <<<"$out"; then
    echo "FAIL $name: status $rc (want $want_rc), output lacks '$want_text':"
    echo "$out"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}
check "comments, strings, reads and the platform layer pass" "" "" 0 "boundary: ok"
check "a folder made past the layer" 'void f() {\n  fs::create_directories(p, ec);\n}' "" 1 \
  "src/base/loud.cpp:2: fs::create_directories"
check "a removal by the full name" 'std::filesystem::remove_all(p);' "" 1 "fs::remove"
check "an environment read" 'auto v = std::getenv("X");' "" 1 "getenv outside"
check "a per-system branch" '#if defined(_WIN32)\n#endif' "" 1 "_WIN32 outside"
check "a system header" '#include <sys/stat.h>' "" 1 "system header outside"
check "a file stream" 'std::ofstream out(p);' "" 1 "file stream outside"
check "an allowed use with its reason" 'auto v = std::getenv("X");' \
  'src/base/loud.cpp getenv  a reason\n' 0 "1 allowed use"
check "an allowed use without a reason" 'auto v = std::getenv("X");' 'src/base/loud.cpp getenv\n' 1 "has no reason"
check "an allow-list entry that matches nothing" "" 'src/base/quiet.cpp _WIN32  once needed\n' 1 \
  "matches nothing any more"
[ "$failures" = 0 ] || exit 1
